// The three fonts: cell sizes by code, glyphs inside their cells, ink for
// every character that is not blank.
#include <gtest/gtest.h>

#include "platform/kit/font.h"
#include "platform/kit/screen_kit.h"

namespace {
TEST(FontTest, CellSizesMatchTheirCodes) {
  struct Case {
    int code, width, height;
  } cases[] = {{FontLarge, 16, 12}, {FontMedium, 10, 11}, {FontSmall, 8, 8}};
  for (const Case& c : cases) {
    const Font* font = FontForCode(c.code);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->cellWidth, c.width);
    EXPECT_EQ(font->cellHeight, c.height);
    // The code packs width above height: FontMedium is 10 << 8 | 11, that is 0x0A0B.
    EXPECT_EQ(c.code, c.width << 8 | c.height);
  }
  // 0x0809 would be an 8-wide, 9-high cell, a size no font has, so the lookup gives null.
  EXPECT_EQ(FontForCode(0x0809), nullptr);
}

TEST(FontTest, EveryPrintableByteHasInkInsideItsCell) {
  for (const Font* font : {&LargeFont, &MediumFont, &SmallFont}) {
    // Rows hold their leftmost pixel in bit 15, so the bits below the cell are outside it: for a
    // 10-wide cell 0xFFFF >> 10 is 0x003F, six columns, and for a 16-wide cell it is 0.
    const uint16_t outside = static_cast<uint16_t>(0xFFFF >> font->cellWidth);
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
      const uint16_t* rows = GlyphRows(*font, static_cast<uint8_t>(byte));
      uint16_t ink = 0;
      for (int row = 0; row < font->cellHeight; ++row) {
        ink |= rows[row];
        EXPECT_EQ(rows[row] & outside, 0) << font->code << " byte " << byte;
      }
      const bool blank = byte == 0x20 || byte == 0xFF;  // space and no-break space
      EXPECT_EQ(ink != 0, !blank) << std::hex << font->code << " byte " << byte;
    }
    // Bytes below 0x20 have no glyph at all.
    EXPECT_EQ(GlyphRows(*font, 0x1F), nullptr);
  }
}

TEST(FontTest, DegreeSignIsASmallRingAtTheTop) {
  for (const Font* font : {&LargeFont, &MediumFont, &SmallFont}) {
    const uint16_t* rows = GlyphRows(*font, 0xF8);
    int lowest = -1;
    for (int row = 0; row < font->cellHeight; ++row)
      if (rows[row]) lowest = row;
    EXPECT_GE(lowest, 1) << font->code;
    // For the 11-row medium cell the ring's lowest inked row must be 1 to 5.
    EXPECT_LT(lowest, font->cellHeight / 2 + 1) << font->code;
  }
}
}  // namespace
