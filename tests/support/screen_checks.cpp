#include "tests/support/screen_checks.h"

#include <cstring>

#include "platform/kit/screen_kit.h"
#include "tests/support/run_process.h"

bool ReadPbmSnapshot(const std::string& path, Framebuffer& screen) {
  const std::string bytes = ReadFileBytes(path);
  const std::string header = "P4\n640 200\n";
  if (bytes.size() != header.size() + sizeof screen.bits || bytes.compare(0, header.size(), header))
    return false;
  std::memcpy(screen.bits, bytes.data() + header.size(), sizeof screen.bits);
  return true;
}

bool AreaShowsText(const Framebuffer& screen, int x, int y, int font, const char* text) {
  // The kit draws on its own framebuffer, which may be `screen` itself: the
  // text is drawn on a blank one, apart, and the kit's screen put back.
  const Framebuffer shown = screen;
  Framebuffer& kitScreen = TheFramebuffer();
  const Framebuffer before = kitScreen;
  kitScreen = Framebuffer{};
  UseFont(font);
  SetInk(1);
  DrawTextAt(x, y, text);
  const Framebuffer reference = kitScreen;
  kitScreen = before;
  int width = (font >> 8) * static_cast<int>(std::strlen(text));
  int height = font & 0xFF;
  for (int row = y; row < y + height && row < ScreenHeight; ++row)
    for (int col = x; col < x + width && col < ScreenWidth; ++col)
      if (PixelIsInk(shown, col, row) != PixelIsInk(reference, col, row)) return false;
  return true;
}

bool AreaIs(const Framebuffer& screen, int x1, int y1, int x2, int y2, bool ink) {
  for (int row = y1; row <= y2; ++row)
    for (int col = x1; col <= x2; ++col)
      if (PixelIsInk(screen, col, row) != ink) return false;
  return true;
}

bool SameScreen(const Framebuffer& a, const Framebuffer& b) {
  return std::memcmp(a.bits, b.bits, sizeof a.bits) == 0;
}
