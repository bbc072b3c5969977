// The headless service: no display, keys from a script on standard input.
// Lines are read only when a key is wanted, a byte at a time, so nothing
// beyond the line in use is taken from the input.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/display/display_service.h"
#include "platform/display/key_queue.h"
#include "platform/display/key_script.h"
#include "platform/display/monotonic_clock.h"
#include "platform/kit/snapshot.h"

namespace {
const Framebuffer* shown = nullptr;
KeyQueue queue;

// False at the end of input when no byte of a line is left.
bool ReadLine(std::string* line) {
  line->clear();
  for (;;) {
    char byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return !line->empty();
    if (byte == '\n') return true;
    line->push_back(byte);
  }
}

bool Start() {
  queue = KeyQueue{};
  return true;
}

void Stop() {}

void Present(const Framebuffer& screen) { shown = &screen; }

void Snap(const std::string& path, const std::string& line) {
  if (!shown || !WriteSnapshot(*shown, path.c_str()))
    std::fprintf(stderr, "key script: cannot write the snapshot of line \"%s\"\n", line.c_str());
}

// Reads one line of the script; the end of input is the end of the program.
void ReadScriptLine() {
  std::string line;
  if (!ReadLine(&line)) {
    queue.endRequested = true;
    return;
  }
  const KeyScriptLine parsed = ParseKeyScriptLine(line);
  if (parsed.kind == KeyScriptLineKind::Keys) queue.ready.insert(queue.ready.end(), parsed.keys.begin(), parsed.keys.end());
  if (parsed.kind == KeyScriptLineKind::Snap) Snap(parsed.path, line);
  if (parsed.kind == KeyScriptLineKind::Unknown)
    std::fprintf(stderr, "key script: line \"%s\" is no key, skipped\n", line.c_str());
}

int WaitKey() { return TakeQueuedKey(queue, ReadScriptLine); }
}  // namespace

const DisplayService& HeadlessDisplay() {
  static const DisplayService service{"headless", Start, Stop, Present, WaitKey, SleepWithoutDisplay};
  return service;
}
