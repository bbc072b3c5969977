// placeholder until the terminal service lands: it cannot start yet.
#include "platform/display_service.h"

namespace {
bool Start() { return false; }
void Stop() {}
void Present(const Framebuffer&) {}
int WaitKey() { return KeyEndOfInput; }
void SleepMs(unsigned) {}
}  // namespace

const DisplayService& TerminalDisplay() {
  static const DisplayService service{"terminal", Start, Stop, Present, WaitKey, SleepMs};
  return service;
}
