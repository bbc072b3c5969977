// WindowOpen's geometry, checked pixel by pixel for the About window, and
// WindowClose giving back what was beneath.
#include <cstring>

#include "platform/kit/font.h"
#include "platform/kit/screen_kit.h"
#include "tests/support/screen_fixture.h"

namespace {
// The title sits at (295, 31) in the medium font's 10 by 11 cells; TitleInk picks the letter of
// "About" by column / 10 and the bit by column % 10, counting down from bit 15.
class AboutWindowTest : public BlankScreen {
 protected:
  static bool TitleInk(int x, int y) {
    const int column = x - 295, row = y - 31;
    if (column < 0 || column >= 50 || row < 0 || row >= 11) return false;
    const uint16_t* rows = GlyphRows(MediumFont, static_cast<uint8_t>("About"[column / 10]));
    return rows[row] & (0x8000 >> (column % 10));
  }
};

// On an all-ink screen the window's pixels show what it draws: the bar, rows 30 to 41, is ink
// except the title, and the client area is cleared.
TEST_F(AboutWindowTest, FrameTitleBarTitleAndClientAreaAreExact) {
  FillScreen(0xFF);
  const int window = WindowOpen(0x52, 30, 30, 610, 170, "About");
  for (int y = 30; y <= 170; ++y) {
    for (int x = 30; x <= 610; ++x) {
      bool expected;
      if (y <= 41)
        expected = !TitleInk(x, y);  // the bar, with the title cut out
      else
        expected = x <= 31 || x >= 609 || y >= 169;  // the two-pixel frame
      ASSERT_EQ(Ink(x, y), expected) << x << "," << y;
    }
  }
  // Some of the 50 by 11 title box is ink and some is not, so the title is drawn and not a solid
  // box.
  EXPECT_GT(CountInk(295, 31, 344, 41), 0);
  EXPECT_LT(CountInk(295, 31, 344, 41), 50 * 11);
  int x = 0, y = 0;
  WindowClientOrigin(window, &x, &y);
  // The client origin lies just inside the two-pixel frame and just below the 12-row bar.
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 42);
  WindowClose(window);
}

TEST_F(AboutWindowTest, ShadowStripsAreClearedThenCheckered) {
  FillScreen(0xFF);
  WindowOpen(0x52, 30, 30, 610, 170, "About");
  // The right strip, x 611 to 616, keeps the fill in rows 30 to 33 and is checkered from row 34;
  // in the bottom strip x 30 to 34 keep the fill, x 35 is clear and the checker starts at 36.
  for (int y = 30; y <= 174; ++y)
    for (int x = 611; x <= 616; ++x)
      ASSERT_EQ(Ink(x, y), y < 34 || CheckerInk(x, y)) << "right strip " << x << "," << y;
  for (int y = 171; y <= 174; ++y) {
    for (int x = 30; x <= 616; ++x) {
      const bool expected = x < 35 || (x >= 36 && CheckerInk(x, y));
      ASSERT_EQ(Ink(x, y), expected) << "bottom strip " << x << "," << y;
    }
  }
  // Nothing outside the window and its shadow is touched.
  EXPECT_EQ(CountInk(617, 0, 639, 199), 23 * 200);
  EXPECT_EQ(CountInk(0, 175, 639, 199), 640 * 25);
  EXPECT_EQ(CountInk(0, 0, 639, 29), 640 * 30);
}

TEST_F(AboutWindowTest, DrawingStateIsLeftAsFound) {
  SetInk(0);
  UseFont(FontLarge);
  const int window = WindowOpen(0x52, 30, 30, 610, 170, "About");
  // The colour 0 and large font set here, and the rule, must be as they were before WindowOpen.
  EXPECT_EQ(TheDrawingState().colour, 0);
  EXPECT_EQ(TheDrawingState().fontCode, FontLarge);
  EXPECT_EQ(TheDrawingState().rule, RuleReplace);
  WindowClose(window);
}

TEST_F(AboutWindowTest, WindowTextCountsFromTheClientOrigin) {
  const int window = WindowOpen(0x52, 30, 30, 610, 170, "About");
  const Framebuffer before = TheFramebuffer();
  UseFont(FontSmall);
  // The client origin is (32, 42), so text at (10, 10) lands at (42, 52); the first changed pixel
  // must match the glyph's first inked column and row.
  WindowText(window, 10, 10, "\xDB");
  // Start past the screen so that any change lowers them.
  int changedLeft = 640, changedTop = 200;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      if (Ink(x, y) != PixelIsInk(before, x, y)) {
        changedLeft = std::min(changedLeft, x);
        changedTop = std::min(changedTop, y);
      }
  const uint16_t* rows = GlyphRows(SmallFont, 0xDB);
  int glyphLeft = 8, glyphTop = 8;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (rows[row] & (0x8000 >> column)) {
        glyphLeft = std::min(glyphLeft, column);
        glyphTop = std::min(glyphTop, row);
      }
  EXPECT_EQ(changedLeft, 42 + glyphLeft);
  EXPECT_EQ(changedTop, 52 + glyphTop);
  WindowClose(window);
}

TEST_F(AboutWindowTest, ClosingRestoresABusyScreenBitForBit) {
  DrawBusyScreen();
  const Framebuffer before = TheFramebuffer();
  const int about = WindowOpen(0x52, 30, 30, 610, 170, "About");
  UseFont(FontLarge);
  WindowText(about, 10, 10, "Kalvex");
  const int inner = WindowOpen(0x53, 300, 100, 636, 197, "Inner");  // overlaps, runs off the screen
  FillBox(300, 100, 636, 197, 2);
  // Closed innermost first, so each window gives back what lay beneath it when it opened.
  WindowClose(inner);
  WindowClose(about);
  EXPECT_EQ(std::memcmp(&before, &TheFramebuffer(), sizeof before), 0);
  WindowClose(about);  // a closed handle is ignored
  EXPECT_EQ(std::memcmp(&before, &TheFramebuffer(), sizeof before), 0);
}

TEST(WindowLayoutTest, GeometryFollowsFlagsRectangleAndTitle) {
  // The title is centred: for "About" over x 30 to 610, (30 + 610) / 2 − 50 / 2 = 295. Where a
  // shadow is drawn it reaches 6 pixels right of x2 and 4 below y2; flags 0x02 with the corners
  // swapped give the About layout with no shadow.
  struct Case {
    int flags, x1, y1, x2, y2;
    const char* title;
    int barHeight, titleX, titleY, clientX, clientY, coveredX2, coveredY2;
  } cases[] = {
      {0x52, 30, 30, 610, 170, "About", 12, 295, 31, 32, 42, 616, 174},
      {0x52, 45, 10, 583, 180, "Settings", 12, 274, 11, 47, 22, 589, 184},
      {0x73, 100, 50, 300, 150, "Small", 9, 180, 51, 103, 59, 306, 154},
      {0x41, 10, 10, 200, 100, nullptr, 0, 105, 10, 11, 11, 200, 100},
      {0x02, 610, 170, 30, 30, "About", 12, 295, 31, 32, 42, 610, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const WindowLayout w = LayOutWindow(c.flags, c.x1, c.y1, c.x2, c.y2, c.title);
    EXPECT_EQ(w.barHeight, c.barHeight);
    // With no title there is no title position to check.
    if (c.title) {
      EXPECT_EQ(w.titleX, c.titleX);
      EXPECT_EQ(w.titleY, c.titleY);
    }
    EXPECT_EQ(w.clientX, c.clientX);
    EXPECT_EQ(w.clientY, c.clientY);
    EXPECT_EQ(w.coveredX2, c.coveredX2);
    EXPECT_EQ(w.coveredY2, c.coveredY2);
  }
}
}  // namespace
