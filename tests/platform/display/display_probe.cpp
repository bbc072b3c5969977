// A small program for the display tests: shows a fixed pattern, draws each
// key word it gets as a row of blocks, and ends at F10 or the end of input.
//   display_probe SERVICE PREFIX
// SERVICE is headless, terminal or window. PREFIX.pid holds the process id
// once the screen is shown; PREFIX.keys gets one key word a line (hex), each
// written after the screen shows it ('s' then sleeps 600 ms); PREFIX.pbm gets the screen at the end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display/display_service.h"
#include "platform/base/interrupt_signal.h"
#include "platform/base/framebuffer.h"
#include "platform/base/snapshot.h"
#include "platform/display/keys.h"

namespace {

void SetInk(Framebuffer* screen, int x, int y) {
  screen->bits[y][x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
}

// Single pixels, pairs, a checkerboard and a diagonal: what a wrong cell
// bit or a wrong scale would show.
void DrawPattern(Framebuffer* screen) {
  for (int x = 0; x < ScreenWidth; ++x) {
    SetInk(screen, x, 0);
    SetInk(screen, x, ScreenHeight - 1);
  }
  for (int y = 0; y < ScreenHeight; ++y) {
    SetInk(screen, 0, y);
    SetInk(screen, ScreenWidth - 1, y);
  }
  for (int y = 8; y < 24; ++y) {
    for (int x = 8; x < 40; ++x) {
      if ((x + y) % 2 == 0) SetInk(screen, x, y);
    }
  }
  for (int step = 0; step < 100; ++step) SetInk(screen, 300 + step, 10 + step);
  const int dots[][2] = {{101, 13}, {103, 14}, {106, 17}, {110, 18}, {111, 18}, {501, 150}, {502, 151}};
  for (const auto& dot : dots) SetInk(screen, dot[0], dot[1]);
}

// Key number `count` as 16 blocks of 3 x 3 pixels, most significant bit first.
void DrawKeyWord(Framebuffer* screen, int count, uint16_t word) {
  const int left = 60 + (count / 36) * 70;
  const int top = 30 + (count % 36) * 4;
  for (int bit = 0; bit < 16; ++bit) {
    if (!((word >> (15 - bit)) & 1)) continue;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) SetInk(screen, left + bit * 4 + x, top + y);
    }
  }
}

void WriteText(const std::string& path, const std::string& text, int flags) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | flags, 0644);
  if (fd < 0) return;
  if (write(fd, text.data(), text.size()) < 0) perror(path.c_str());
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: display_probe headless|terminal|window PREFIX\n");
    return 2;
  }
  const std::string service = argv[1];
  const std::string prefix = argv[2];
  const DisplayService& display = service == "terminal" ? TerminalDisplay()
                                  : service == "window" ? WindowDisplay()
                                                        : HeadlessDisplay();
  const Failure starting = display.start();
  if (Failed(starting)) {
    std::fprintf(stderr, "display_probe: %s cannot start: %s\n", service.c_str(),
                 FailureText(starting).c_str());
    return 1;
  }
  Framebuffer& screen = TheFramebuffer();
  std::memset(&screen, 0, sizeof screen);
  DrawPattern(&screen);
  display.present(screen);
  WriteText(prefix + ".keys", "", O_TRUNC);
  WriteText(prefix + ".pid", std::to_string(getpid()), O_TRUNC);
  for (int count = 0;; ++count) {
    int key = display.waitKey();
    if (key == KeyEndOfInput || key == KeyF10) break;
    DrawKeyWord(&screen, count, static_cast<uint16_t>(key));
    display.present(screen);
    char line[8];
    std::snprintf(line, sizeof line, "%04X\n", key);
    WriteText(prefix + ".keys", line, O_APPEND);
    // 's' sleeps a while: keys pressed meanwhile must be kept.
    if ((key & 0xFF) == 's') display.sleepMs(600);
  }
  display.stop();
  const Failure failure = WriteSnapshot(screen, (prefix + ".pbm").c_str());
  if (Failed(failure)) std::fprintf(stderr, "%s\n", FailureText(failure).c_str());
  RaiseEndingSignal();  // as the kit's own end: SIGTERM and SIGHUP end by the signal
  return 0;
}
