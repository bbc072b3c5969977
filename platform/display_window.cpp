// placeholder until the window service lands: it cannot start yet.
#include "platform/display_service.h"

namespace {
bool Start() { return false; }
void Stop() {}
void Present(const Framebuffer&) {}
int WaitKey() { return KeyEndOfInput; }
void SleepMs(unsigned) {}
}  // namespace

const DisplayService& WindowDisplay() {
  static const DisplayService service{"window", Start, Stop, Present, WaitKey, SleepMs};
  return service;
}
