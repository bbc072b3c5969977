/*
 * Sets, clears or flips single bits of the shared framebuffer, and fills rectangles. FillArea
 * clips with ClipToScreen first, so its loops visit only visible pixels and never depend on
 * PlotPixel's own bounds test.
 */
#include "platform/kit/pixels.h"

#include <algorithm>
#include <utility>

#include "platform/kit/drawing_state.h"
#include "platform/kit/framebuffer.h"

Framebuffer& TheFramebuffer() {
  static Framebuffer screen;
  return screen;
}

// Eight pixels share a byte, the leftmost in bit 7: x = 13 is byte 1 under mask 0x80 >> 5 = 04h.
void PlotPixel(int x, int y, int colour, int rule) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  uint8_t& byte = TheFramebuffer().bits[y][x >> 3];
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
  if (rule == RuleInvert)
    byte ^= mask;
  else if (colour)
    byte |= mask;
  else
    byte &= static_cast<uint8_t>(~mask);
}

bool ClipToScreen(int* x1, int* y1, int* x2, int* y2) {
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 > *y2) std::swap(*y1, *y2);
  if (*x2 < 0 || *y2 < 0 || *x1 >= ScreenWidth || *y1 >= ScreenHeight) return false;
  *x1 = std::max(*x1, 0);
  *y1 = std::max(*y1, 0);
  *x2 = std::min(*x2, ScreenWidth - 1);
  *y2 = std::min(*y2, ScreenHeight - 1);
  return true;
}

void FillArea(int x1, int y1, int x2, int y2, int colour, int rule) {
  if (!ClipToScreen(&x1, &y1, &x2, &y2)) return;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) PlotPixel(x, y, colour, rule);
}
