// A tiny program on the screen kit: draws a test picture and prints each key
// word it reads ("%04X") until F10; F9 opens the About-style window until
// the next key; F8 asks for a block no machine has. Runs under every display
// service.
#include <cstddef>
#include <cstdio>
#include <new>

#include "platform/display/keys.h"
#include "platform/base/later_notices.h"
#include "platform/display/screen_session.h"
#include "platform/kit/screen_kit.h"
#include "probe_scene.h"

namespace {
void ShowWindowUntilKey() {
  const int window = WindowOpen(0x52, 30, 30, 610, 170, "About");
  UseFont(FontLarge);
  WindowText(window, 10, 10, "Kalvex");
  UseFont(FontMedium);
  WindowText(window, 10, 30, "Any key closes this window.");
  std::printf("%04X\n", NextKey());
  std::fflush(stdout);
  WindowClose(window);
}
}  // namespace

int main() {
  if (!ScreenOpen(1)) {
    KeepNoticeForLater(FailureText(ScreenOpenFailure()).c_str());
    FailAndExit("Init failed - CGAGRAPH not loaded ?", 1);
  }
  DrawProbeScene();
  for (;;) {
    const uint16_t key = NextKey();
    std::printf("%04X\n", key);
    std::fflush(stdout);
    if (key == KeyF10) break;
    if (key == KeyF9) ShowWindowUntilKey();
    if (key == KeyF3) PauseMs(110);
    if (key == KeyF8) {
      void* volatile block = ::operator new(static_cast<size_t>(1) << 62);
      std::printf("%p\n", block);
    }
  }
  ScreenClose(1);
  return 0;
}
