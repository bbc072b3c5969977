// The kit's three built-in fonts: one glyph per code page 437 byte 20h..FFh.
#pragma once
#include <cstdint>

constexpr int FontFirstByte = 0x20;

struct Font {
  int code;        // FontLarge, FontMedium or FontSmall
  int cellWidth;   // at most 16
  int cellHeight;
  const uint16_t* rows;  // cellHeight words per glyph, bit 15 the leftmost pixel
};

extern const Font LargeFont;
extern const Font MediumFont;
extern const Font SmallFont;

// nullptr for a code that is none of the three.
const Font* FontForCode(int code);
// The glyph's row words, or nullptr for the bytes below 20h, which have none.
const uint16_t* GlyphRows(const Font& font, uint8_t byte);
