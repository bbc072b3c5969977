// The drawing family: drawing state, pixels, boxes, text and images.
#include "platform/kit/drawing.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/kit/font.h"
#include "platform/base/framebuffer.h"
#include "platform/kit/private/image_extent.h"

// A function-local static, so it is built on first use and every caller shares the one object;
// ResetDrawingState writes the same starting values back.
DrawingState& TheDrawingState() {
  static DrawingState state{1, RuleReplace, FontMedium, {0x55, 0xAA}};
  return state;
}

void ResetDrawingState() { TheDrawingState() = DrawingState{1, RuleReplace, FontMedium, {0x55, 0xAA}}; }

// Points off the screen are dropped one by one, so callers may plot past the edges without
// checking.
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

// Example: corners (700, -5) and (600, 10) are put in order as x 600..700, y -5..10, then clamped
// to x 600..ScreenWidth - 1 and y 0..10.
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

// Clipping first keeps the loops to visible pixels, however large the rectangle.
void FillArea(int x1, int y1, int x2, int y2, int colour, int rule) {
  if (!ClipToScreen(&x1, &y1, &x2, &y2)) return;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) PlotPixel(x, y, colour, rule);
}

namespace {
// Each outline pixel is drawn once, so the invert rule leaves no gaps at corners.
void DrawOutline(int x1, int y1, int x2, int y2, const DrawingState& state) {
  // The ordered but unclipped corners are kept for the edge test below, so an edge lying off the
  // screen is not drawn at all rather than moved onto the screen's border.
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
  // Bit x & 7 of the row byte picks the pixel: with 55h on even rows and AAh on odd rows, (0, 0)
  // is left and (1, 0) drawn, and row 1 is offset by one, giving a checkerboard.
  if (!ClipToScreen(&x1, &y1, &x2, &y2)) return;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (state.pattern[y & 1] & (0x80 >> (x & 7))) PlotPixel(x, y, state.colour, state.rule);
}
}  // namespace

// Each style reads colour and rule from the shared state, so callers set those first; any other
// style value draws nothing.
void FillBox(int x1, int y1, int x2, int y2, int style) {
  const DrawingState& state = TheDrawingState();
  if (style == BoxOutline) DrawOutline(x1, y1, x2, y2, state);
  if (style == BoxSolid) FillArea(x1, y1, x2, y2, state.colour, state.rule);
  if (style == BoxPattern) DrawPattern(x1, y1, x2, y2, state);
}

// Any nonzero colour counts as ink, and the rule is replace whatever the state holds, so erasing
// never flips pixels.
void EraseBox(int x1, int y1, int x2, int y2, int colour) {
  FillArea(x1, y1, x2, y2, colour ? 1 : 0, RuleReplace);
}

void UseFont(int fontCode) {
  // An unknown code keeps the font that is selected, so text stays drawable.
  if (FontForCode(fontCode)) TheDrawingState().fontCode = fontCode;
}

void SetInk(int colour) { TheDrawingState().colour = colour ? 1 : 0; }

// x advances by a full cell for every byte, even one below 20h with no glyph, which leaves a blank
// gap. Bit 15 of a row word is column 0, so column 3 tests 0x8000 >> 3 = 1000h.
void DrawTextAt(int x, int y, const char* text) {
  if (!text) return;
  const DrawingState& state = TheDrawingState();
  const Font& font = *FontForCode(state.fontCode);
  for (const char* at = text; *at; ++at, x += font.cellWidth) {
    const uint16_t* rows = GlyphRows(font, static_cast<uint8_t>(*at));
    if (!rows) continue;
    for (int row = 0; row < font.cellHeight; ++row)
      for (int column = 0; column < font.cellWidth; ++column)
        if (rows[row] & (0x8000 >> column)) PlotPixel(x + column, y + row, state.colour, state.rule);
  }
}

// Example: y = -5 with 20 drawable rows visits rows 5..19 only, and x = ScreenWidth - 10 visits
// columns 0..9.
void DrawImageAt(int x, int y, int rule, const ImageRecord& image) {
  const ImageExtent extent = DrawableExtent(image);
  // Only the part that lands on the screen is visited: an image may be far
  // larger than the screen, or lie mostly beside it.
  const int firstRow = std::max(0, -y), endRow = std::min(extent.rows, ScreenHeight - y);
  const int firstColumn = std::max(0, -x), endColumn = std::min(extent.width, ScreenWidth - x);
  for (int row = firstRow; row < endRow; ++row) {
    // Rows lie extent.rowBytes apart after the header; the pixel for column c is bit 7 - (c & 7)
    // of byte c >> 3.
    const uint8_t* bits = image.data() + ImageHeaderBytes + row * extent.rowBytes;
    for (int column = firstColumn; column < endColumn; ++column) {
      const int ink = (bits[column >> 3] >> (7 - (column & 7))) & 1;
      // Replace paints 0 bits as background; any other rule leaves the screen under 0 bits and
      // flips it under 1 bits, whatever the drawing state says.
      if (rule == ImageReplace)
        PlotPixel(x + column, y + row, ink, RuleReplace);
      else if (ink)
        PlotPixel(x + column, y + row, 1, RuleInvert);
    }
  }
}
