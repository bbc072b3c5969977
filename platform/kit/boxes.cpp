// FillBox and EraseBox: rectangles include both corners and are clipped to
// the screen.
#include <utility>

#include "platform/kit/drawing_state.h"
#include "platform/kit/pixels.h"
#include "platform/kit/screen_kit.h"

namespace {
constexpr int StyleOutline = 0;
constexpr int StyleSolid = 1;
constexpr int StylePattern = 2;

// Each outline pixel is drawn once, so the invert rule leaves no gaps at corners.
void DrawOutline(int x1, int y1, int x2, int y2, const DrawingState& state) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int left = x1, top = y1, right = x2, bottom = y2;
  if (!ClipToScreen(&left, &top, &right, &bottom)) return;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (y == y1 || y == y2 || x == x1 || x == x2) PlotPixel(x, y, state.colour, state.rule);
}

// The pattern is aligned to the screen, so neighbouring fills join seamlessly.
void DrawPattern(int x1, int y1, int x2, int y2, const DrawingState& state) {
  if (!ClipToScreen(&x1, &y1, &x2, &y2)) return;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (state.pattern[y & 1] & (0x80 >> (x & 7))) PlotPixel(x, y, state.colour, state.rule);
}
}  // namespace

void FillBox(int x1, int y1, int x2, int y2, int style) {
  const DrawingState& state = TheDrawingState();
  if (style == StyleOutline) DrawOutline(x1, y1, x2, y2, state);
  if (style == StyleSolid) FillArea(x1, y1, x2, y2, state.colour, state.rule);
  if (style == StylePattern) DrawPattern(x1, y1, x2, y2, state);
}

void EraseBox(int x1, int y1, int x2, int y2, int colour) {
  FillArea(x1, y1, x2, y2, colour ? 1 : 0, RuleReplace);
}
