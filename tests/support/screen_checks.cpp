#include "tests/support/screen_checks.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/kit/screen_kit.h"

bool ReadPbmSnapshot(const std::string& path, Framebuffer& screen) {
  std::ifstream f(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string header = "P4\n640 200\n";
  if (bytes.size() != header.size() + sizeof screen.bits || bytes.compare(0, header.size(), header))
    return false;
  std::memcpy(screen.bits, bytes.data() + header.size(), sizeof screen.bits);
  return true;
}

bool AreaShowsText(const Framebuffer& screen, int x, int y, int font, const char* text) {
  Framebuffer& scratch = TheFramebuffer();
  std::memset(scratch.bits, 0, sizeof scratch.bits);
  UseFont(font);
  SetInk(1);
  DrawTextAt(x, y, text);
  int width = (font >> 8) * static_cast<int>(std::strlen(text));
  int height = font & 0xFF;
  for (int row = y; row < y + height && row < ScreenHeight; ++row)
    for (int col = x; col < x + width && col < ScreenWidth; ++col)
      if (PixelIsInk(screen, col, row) != PixelIsInk(scratch, col, row)) return false;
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
