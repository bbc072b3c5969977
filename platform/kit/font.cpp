/*
 * Finds one of the three built-in fonts by its code, and a glyph's row words by the byte's
 * distance from 20h.
 */
#include "platform/kit/font.h"

#include <initializer_list>

const Font* FontForCode(int code) {
  for (const Font* font : {&LargeFont, &MediumFont, &SmallFont})
    if (font->code == code) return font;
  return nullptr;
}

const uint16_t* GlyphRows(const Font& font, uint8_t byte) {
  if (byte < FontFirstByte) return nullptr;
  return font.rows + (byte - FontFirstByte) * font.cellHeight;
}
