// The headless service: no display, keys from a script on standard input.
// Lines are read only when a key is wanted, a byte at a time, so nothing
// beyond the line in use is taken from the input.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <deque>
#include <string>

#include "platform/display/display_service.h"
#include "platform/display/key_script.h"
#include "platform/kit/snapshot.h"

namespace {
const Framebuffer* shown = nullptr;
std::deque<uint16_t> pending;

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
  pending.clear();
  return true;
}

void Stop() {}

void Present(const Framebuffer& screen) { shown = &screen; }

void Snap(const std::string& path, const std::string& line) {
  if (!shown || !WriteSnapshot(*shown, path.c_str()))
    std::fprintf(stderr, "key script: cannot write the snapshot of line \"%s\"\n", line.c_str());
}

int WaitKey() {
  std::string line;
  while (pending.empty()) {
    if (!ReadLine(&line)) return KeyEndOfInput;
    const KeyScriptLine parsed = ParseKeyScriptLine(line);
    if (parsed.kind == KeyScriptLineKind::Keys) pending.insert(pending.end(), parsed.keys.begin(), parsed.keys.end());
    if (parsed.kind == KeyScriptLineKind::Snap) Snap(parsed.path, line);
    if (parsed.kind == KeyScriptLineKind::Unknown)
      std::fprintf(stderr, "key script: line \"%s\" is no key, skipped\n", line.c_str());
  }
  const uint16_t key = pending.front();
  pending.pop_front();
  return key;
}

void SleepMs(unsigned milliseconds) {
  timespec wanted{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wanted, &wanted) != 0 && errno == EINTR) {
  }
}
}  // namespace

const DisplayService& HeadlessDisplay() {
  static const DisplayService service{"headless", Start, Stop, Present, WaitKey, SleepMs};
  return service;
}
