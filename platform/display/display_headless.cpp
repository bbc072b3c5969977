// The headless service: no display, keys from a script on standard input.
// Lines are read only when a key is wanted, a byte at a time, so nothing
// beyond the line in use is taken from the input.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/display/display_service.h"
#include "platform/base/interrupt_signal.h"
#include "platform/display/private/key_queue.h"
#include "platform/display/private/key_script.h"
#include "platform/base/monotonic_clock.h"
#include "platform/base/snapshot.h"

namespace {
const Framebuffer* shown = nullptr;
KeyQueue queue;

// Waits for the script's next line or an ending signal; false once one came.
bool InputOrInterrupt() {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  while (!Interrupted() && poll(watched, 2, -1) <= 0) {
  }
  DrainWakeUps();
  return !Interrupted();
}

// False at the end of input when no byte of a line is left, and once an
// ending signal came.
bool ReadLine(std::string* line) {
  line->clear();
  if (!InputOrInterrupt()) return false;
  for (;;) {
    char byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    // An ending signal cuts a read short: a writer that stopped half-way through a
    // line does not keep the program.
    if (got < 0 && errno == EINTR) {
      if (Interrupted()) return false;
      continue;
    }
    if (got <= 0) return !line->empty();
    if (byte == '\n') return true;
    line->push_back(byte);
  }
}

Failure Start() {
  WatchInterrupt();
  queue = KeyQueue{};
  return Failure{};
}

void Stop() {}

void Present(const Framebuffer& screen) { shown = &screen; }

// The line as a message may quote it: at most QuotedLineBytes of it, no
// control bytes, so that a junk line gives one short line on stderr.
constexpr size_t QuotedLineBytes = 60;

std::string Quotable(const std::string& line) {
  size_t cut = line.size();
  if (cut > QuotedLineBytes) {
    // Not half a UTF-8 character before the ellipsis.
    cut = QuotedLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string quoted;
  for (size_t at = 0; at < cut; ++at) {
    const unsigned char byte = static_cast<unsigned char>(line[at]);
    quoted += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
  }
  if (cut < line.size()) quoted += "...";
  return quoted;
}

void Snap(const std::string& path, const std::string& line) {
  if (!shown || Failed(WriteSnapshot(*shown, path.c_str())))
    std::fprintf(stderr, "key script: cannot write the snapshot of line \"%s\"\n", Quotable(line).c_str());
}

// Reads one line of the script; the end of input is the end of the program.
void ReadScriptLine() {
  std::string line;
  if (!ReadLine(&line) || Interrupted()) {
    queue.endRequested = true;
    return;
  }
  const KeyScriptLine parsed = ParseKeyScriptLine(line);
  if (parsed.kind == KeyScriptLineKind::Keys) queue.ready.insert(queue.ready.end(), parsed.keys.begin(), parsed.keys.end());
  if (parsed.kind == KeyScriptLineKind::Snap) Snap(parsed.path, line);
  if (parsed.kind == KeyScriptLineKind::Unknown)
    std::fprintf(stderr, "key script: line \"%s\" is no key, skipped\n", Quotable(line).c_str());
}

int WaitKey() { return TakeQueuedKey(queue, ReadScriptLine); }
}  // namespace

const DisplayService& HeadlessDisplay() {
  static const DisplayService service{"headless", Start, Stop, Present, WaitKey, SleepWithoutDisplay};
  return service;
}
