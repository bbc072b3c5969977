// Boxes, text, images and the key bar on the real framebuffer.
#include <cstring>

#include "platform/kit/font.h"
#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/screen_fixture.h"

namespace {
using DrawingTest = BlankScreen;

// For a 21x21 box, style 0 inks only the border (2x21 + 2x19 = 80 pixels), style 1 all 441, style
// 2 the 220 checker pixels. Swapped corners must give the same result.
TEST_F(DrawingTest, FillBoxStylesIncludeBothCornersInAnyOrder) {
  struct Case {
    int style;
    int ink;  // pixels of (10, 20)-(30, 40)
  } cases[] = {{0, 2 * 21 + 2 * 19}, {1, 21 * 21}, {2, 220}};
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(c.style);
      TheFramebuffer() = Framebuffer{};
      if (reversed)
        FillBox(30, 40, 10, 20, c.style);
      else
        FillBox(10, 20, 30, 40, c.style);
      EXPECT_EQ(CountAllInk(), c.ink);
      EXPECT_EQ(CountInk(10, 20, 30, 40), c.ink);
      if (c.style == 2) {
        for (int y = 20; y <= 40; ++y)
          for (int x = 10; x <= 30; ++x) ASSERT_EQ(Ink(x, y), CheckerInk(x, y)) << x << "," << y;
      } else {
        EXPECT_TRUE(Ink(10, 20) && Ink(30, 40) && Ink(30, 20) && Ink(10, 40));
      }
    }
  }
  TheFramebuffer() = Framebuffer{};
  FillBox(10, 20, 30, 40, 0);
  EXPECT_FALSE(Ink(11, 21));
}

TEST_F(DrawingTest, PatternFillLeavesTheOtherPixelsAsTheyWere) {
  FillScreen(0xFF);
  SetInk(0);
  FillBox(0, 0, 15, 1, 2);
  // Pattern pixels take the colour (background); the others keep their ink.
  EXPECT_EQ(TheFramebuffer().bits[0][0], 0xAA);
  // 0xAA on row 0 and 0x55 on row 1: the cleared pixels change phase from row to row.
  EXPECT_EQ(TheFramebuffer().bits[1][1], 0x55);
}

TEST_F(DrawingTest, EraseBoxClearsBothCornersAndKeepsTheState) {
  FillScreen(0xFF);
  SetInk(1);
  EraseBox(10, 20, 30, 40, 0);
  EXPECT_EQ(CountInk(10, 20, 30, 40), 0);
  // Everything outside the 441 erased pixels keeps its ink, including the four neighbours checked
  // next.
  EXPECT_EQ(CountAllInk(), ScreenWidth * ScreenHeight - 21 * 21);
  EXPECT_TRUE(Ink(9, 20) && Ink(31, 40) && Ink(10, 19) && Ink(30, 41));
  EXPECT_EQ(TheDrawingState().colour, 1);
  EXPECT_EQ(TheDrawingState().rule, RuleReplace);
  TheFramebuffer() = Framebuffer{};
  // Equal corners still draw one pixel.
  FillBox(0, 0, 0, 0, 1);
  EXPECT_TRUE(Ink(0, 0));
}

TEST_F(DrawingTest, DrawingIsClippedAtEveryEdgeWithoutWrapping) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int ink;
  } cases[] = {
      {"left", -10, 10, 4, 12, 15},      {"right", 630, 10, 700, 12, 30},
      {"top", 100, -50, 101, 2, 6},      {"bottom", 100, 197, 101, 400, 6},
      {"everywhere", -9, -9, 999, 999, ScreenWidth * ScreenHeight},
      {"off left", -10, 10, -1, 12, 0},  {"off right", 640, 10, 700, 12, 0},
      {"off top", 5, -10, 9, -1, 0},     {"off bottom", 5, 200, 9, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int style : {0, 1}) {
      TheFramebuffer() = Framebuffer{};
      FillBox(c.x1, c.y1, c.x2, c.y2, style);
      if (style == 1) {
        EXPECT_EQ(CountAllInk(), c.ink);
      }
      EXPECT_LE(CountAllInk(), c.ink);
    }
  }
}

TEST_F(DrawingTest, TextAndImagesAreClippedAtTheEdges) {
  UseFont(FontMedium);
  DrawTextAt(636, 50, "WWW");
  EXPECT_GT(CountInk(636, 50, 639, 60), 0);
  // The text starts four pixels from the right edge; nothing may wrap to the left side.
  EXPECT_EQ(CountInk(0, 0, 635, ScreenHeight - 1), 0);
  TheFramebuffer() = Framebuffer{};
  DrawTextAt(-5, -5, "W");
  EXPECT_GT(CountAllInk(), 0);
  // Drawn at -5,-5, only x 0..4 and y 0..5 may hold ink.
  EXPECT_EQ(CountInk(5, 0, 639, 199) + CountInk(0, 6, 4, 199), 0);
  TheFramebuffer() = Framebuffer{};
  DrawTextAt(100, 195, "gW");
  // Rows cut off at the bottom must not reappear at the top.
  EXPECT_EQ(CountInk(0, 0, 639, 194), 0);
  EXPECT_GT(CountAllInk(), 0);

  // An 8x8 all-ink block at each corner keeps only its on-screen 4x4 quarter: 16 pixels.
  const ImageRecord block = {1, 0, 1, 0, 8, 0, 8, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (auto corner : {std::make_pair(636, 196), std::make_pair(-4, -4), std::make_pair(636, -4),
                      std::make_pair(-4, 196)}) {
    TheFramebuffer() = Framebuffer{};
    DrawImageAt(corner.first, corner.second, 0, block);
    EXPECT_EQ(CountAllInk(), 16) << corner.first << "," << corner.second;
  }
}

TEST_F(DrawingTest, ImagesDrawOnlyWhatTheirBlockHolds) {
  // Builds a header with width and height low byte first, followed by dataBytes of full ink.
  auto record = [](int width, int height, size_t dataBytes) {
    ImageRecord image = {1, 0, 1, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                         static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
    image.insert(image.end(), dataBytes, 0xFF);
    return image;
  };
  // Rows take whole bytes. Width 10 uses two bytes a row, so six bytes are three rows of 10 (30).
  // Width 16 with five bytes draws two rows (32) and drops the half row. A height beyond the data
  // stops at the bytes given.
  struct Case {
    const char* what;
    ImageRecord image;
    int ink;
  } cases[] = {
      {"empty block", {}, 0},
      {"shorter than the header", {1, 0, 1, 0, 8, 0, 4}, 0},
      {"header only", record(8, 4, 0), 0},
      {"two of four rows", record(8, 4, 2), 16},
      {"half a row left over", record(16, 4, 5), 32},
      {"whole image, row padding not drawn", record(10, 3, 6), 30},
      {"height far beyond the data", record(8, 65535, 1), 8},
      {"no width", record(0, 4, 4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheFramebuffer() = Framebuffer{};
    DrawImageAt(100, 100, 0, c.image);
    EXPECT_EQ(CountAllInk(), c.ink);
  }
}

TEST_F(DrawingTest, ImageRuleZeroReplacesTheArea) {
  FillScreen(0xFF);
  DrawImageAt(8, 10, 0, ImageRecord{1, 0, 1, 0, 8, 0, 1, 0, 0x0F});
  // Rule 0 copies the byte as it is: 0x0F clears the first four of x 8..15 on row 10, so the total
  // is four pixels short.
  EXPECT_EQ(TheFramebuffer().bits[10][1], 0x0F);
  EXPECT_EQ(CountAllInk(), ScreenWidth * ScreenHeight - 4);
}

TEST_F(DrawingTest, TextDrawsGlyphInkAndLeavesTheCellBackground) {
  FillScreen(0xFF);
  SetInk(0);
  UseFont(FontSmall);
  DrawTextAt(16, 8, "\xDB");  // the full block: every ink pixel of its cell cleared
  const uint16_t* rows = GlyphRows(SmallFont, 0xDB);
  // Bit 15 of a glyph row is the leftmost column: a set glyph bit must turn paper, and a clear one
  // keeps its ink.
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      EXPECT_EQ(Ink(16 + column, 8 + row), !(rows[row] & (0x8000 >> column)));
  // The rows above the cell keep all their ink.
  EXPECT_EQ(CountInk(0, 0, 639, 7), ScreenWidth * 8);
}

TEST_F(DrawingTest, TextCellsFollowEachOtherFromTheTopLeftCorner) {
  for (const Font* font : {&LargeFont, &MediumFont, &SmallFont}) {
    TheFramebuffer() = Framebuffer{};
    UseFont(font->code);
    // Two spaces then the full block: only the third cell, from x 40 + 2 x cellWidth and row 30,
    // may hold ink.
    DrawTextAt(40, 30, "  \xDB");
    const int left = 40 + 2 * font->cellWidth;
    EXPECT_EQ(CountInk(0, 0, left - 1, 199), 0) << font->code;
    EXPECT_EQ(CountInk(left + font->cellWidth, 0, 639, 199), 0) << font->code;
    EXPECT_EQ(CountInk(0, 0, 639, 29) + CountInk(0, 30 + font->cellHeight, 639, 199), 0);
    EXPECT_GT(CountAllInk(), 0);
  }
}

// The tests' text check on the kit's own screen: its reference is drawn
// apart, so a missing or different text shows, and the screen stays.
TEST_F(DrawingTest, TextCheckTellsTheKitsOwnScreenApart) {
  EXPECT_FALSE(AreaShowsText(TheFramebuffer(), 50, 105, FontMedium, "20.0"));
  UseFont(FontMedium);
  SetInk(1);
  DrawTextAt(50, 105, "20.0");
  const Framebuffer drawn = TheFramebuffer();
  EXPECT_TRUE(AreaShowsText(TheFramebuffer(), 50, 105, FontMedium, "20.0"));
  EXPECT_FALSE(AreaShowsText(TheFramebuffer(), 50, 105, FontMedium, "20.1"));
  EXPECT_TRUE(SameScreen(TheFramebuffer(), drawn));
}

// One box of the key bar: its inclusive columns, its label or null, and the label's first column.
struct KeyBox {
  int left, right;
  const char* label;
  int labelX;
};

const char* const MainKeyLabels[10] = {nullptr, nullptr, "Now", "Series", nullptr,
                                       nullptr, "Config", nullptr, "About", "Quit"};
// Boxes are 58 pixels wide with 2-pixel gaps, and 6-pixel gaps after the fourth and eighth. The
// label columns equal left + (57 - 8 x length)/2, e.g. Now: 151 + 16 = 167.
constexpr KeyBox MainBar[10] = {
    {31, 88, nullptr, 0},      {91, 148, nullptr, 0},     {151, 208, "Now", 167},
    {211, 268, "Series", 215}, {275, 332, nullptr, 0},    {335, 392, nullptr, 0},
    {395, 452, "Config", 399}, {455, 512, nullptr, 0},    {519, 576, "About", 527},
    {579, 636, "Quit", 591}};

TEST_F(DrawingTest, KeyBarBoxesGapsAndLabels) {
  FillScreen(0xFF);  // the bar clears its rows first; the rows above stay
  SetInk(0);
  UseFont(FontLarge);
  ShowKeyBar(MainKeyLabels);
  // Drawing the bar leaves the caller's ink, font and rule as they were.
  EXPECT_EQ(TheDrawingState().colour, 0);
  EXPECT_EQ(TheDrawingState().fontCode, FontLarge);
  EXPECT_EQ(TheDrawingState().rule, RuleReplace);
  EXPECT_EQ(CountInk(0, 0, 639, 189), ScreenWidth * 190);
  int previousRight = -1;
  for (int k = 0; k < 10; ++k) {
    const KeyBox& box = MainBar[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(CountInk(previousRight + 1, 190, box.left - 1, 199), 0) << "gap before the box";
    previousRight = box.right;
    const int length = box.label ? static_cast<int>(std::strlen(box.label)) : 0;
    for (int y = 190; y <= 199; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        bool glyphInk = false;
        // Labels take rows 191..198 in 8-pixel small-font cells. Inside a box every pixel is ink
        // except the label's glyph ink, and gaps are paper.
        const int column = x - box.labelX, row = y - 191;
        if (length && column >= 0 && column < 8 * length && row >= 0 && row < 8) {
          const uint16_t* rows = GlyphRows(SmallFont, static_cast<uint8_t>(box.label[column / 8]));
          glyphInk = rows[row] & (0x8000 >> (column % 8));
        }
        ASSERT_EQ(Ink(x, y), !glyphInk) << x << "," << y;
      }
    }
    if (length) {
      // A labelled box must lose some of its 580 pixels to the label.
      EXPECT_LT(CountInk(box.left, 190, box.right, 199), 58 * 10);
    }
  }
  // Columns 637..639, right of the last box, stay paper.
  EXPECT_EQ(CountInk(637, 190, 639, 199), 0);
}

TEST_F(DrawingTest, AnEmptyLabelLeavesAPlainBoxAndANewBarReplacesTheOld) {
  ShowKeyBar(MainKeyLabels);
  const char* const other[10] = {"", "", "", "", "", "", "", "", "Cancel", "OK"};
  ShowKeyBar(other);
  // An empty string draws no label, so box 3, labelled Now before, is fully inked, while OK still
  // cuts into the last box.
  EXPECT_EQ(CountInk(151, 190, 208, 199), 58 * 10);
  EXPECT_LT(CountInk(579, 190, 636, 199), 58 * 10);
}
}  // namespace
