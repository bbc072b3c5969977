// UseFont, SetInk and DrawTextAt: glyph ink is drawn by the current rule and
// colour; a cell's background pixels are left as they are.
#include "platform/kit/drawing_state.h"
#include "platform/kit/font.h"
#include "platform/kit/pixels.h"
#include "platform/kit/screen_kit.h"

void UseFont(int fontCode) {
  // An unknown code keeps the font that is selected, so text stays drawable.
  if (FontForCode(fontCode)) TheDrawingState().fontCode = fontCode;
}

void SetInk(int colour) { TheDrawingState().colour = colour ? 1 : 0; }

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
