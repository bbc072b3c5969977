// Framebuffer to braille cells, and what is sent to bring a terminal up to date.
#include "platform/display/private/braille_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t LeftDots[4] = {0x01, 0x02, 0x04, 0x40};
constexpr uint8_t RightDots[4] = {0x08, 0x10, 0x20, 0x80};

class BrailleCellsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(&screen, 0, sizeof screen); }
  void Ink(int x, int y) { screen.bits[y][x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); }
  Framebuffer screen;
  const BrailleLayout full = ChooseBrailleLayout(330, 60);
  const BrailleLayout half = ChooseBrailleLayout(200, 55);
};

TEST_F(BrailleCellsTest, LayoutFollowsTheTerminalSize) {
  EXPECT_EQ(full.columns, 320);
  EXPECT_EQ(full.pixelsPerDot, 1);
  EXPECT_EQ(half.columns, 160);
  EXPECT_EQ(half.pixelsPerDot, 2);
  EXPECT_EQ(ChooseBrailleLayout(320, 50).columns, 320);
  EXPECT_EQ(ChooseBrailleLayout(319, 50).columns, 160);
  EXPECT_EQ(ChooseBrailleLayout(160, 50).columns, 160);
  EXPECT_EQ(ChooseBrailleLayout(159, 80).columns, 0);
  EXPECT_EQ(ChooseBrailleLayout(400, 49).columns, 0);
}

TEST_F(BrailleCellsTest, EachPixelOfACellIsItsOwnDot) {
  // Pixel (dx, dy) of the cell at column 5, row 3, and the dot bit it must set.
  const struct {
    int dx, dy;
    uint8_t dot;
  } cases[] = {{0, 0, 0x01}, {0, 1, 0x02}, {0, 2, 0x04}, {0, 3, 0x40},
               {1, 0, 0x08}, {1, 1, 0x10}, {1, 2, 0x20}, {1, 3, 0x80}};
  for (const auto& c : cases) {
    SetUp();
    Ink(10 + c.dx, 12 + c.dy);
    std::vector<uint8_t> cells = CellsFromFramebuffer(screen, full);
    ASSERT_EQ(cells.size(), 320u * 50u);
    EXPECT_EQ(cells[3 * 320 + 5], c.dot) << c.dx << "," << c.dy;
    int others = 0;
    for (uint8_t cell : cells) others += cell != 0;
    EXPECT_EQ(others, 1);
  }
}

TEST_F(BrailleCellsTest, HalfWidthDotIsInkWhenEitherPixelIs) {
  Ink(0, 0);  // left pixel of the left pair: left dot
  Ink(3, 1);  // right pixel of the right pair: right dot
  Ink(638, 199);  // last cell, left pair, bottom row
  std::vector<uint8_t> cells = CellsFromFramebuffer(screen, half);
  ASSERT_EQ(cells.size(), 160u * 50u);
  EXPECT_EQ(cells[0], 0x01 | 0x10);
  EXPECT_EQ(cells[49 * 160 + 159], 0x80);
  Ink(1, 0);  // the pair's other pixel adds nothing
  EXPECT_EQ(CellsFromFramebuffer(screen, half)[0], 0x01 | 0x10);
}

// Two pixels to a dot: either pixel makes ink where paper dominates the
// cell and its neighbours, both must be ink where ink dominates.
struct HalfWidthCase {
  const char* name;
  int inkTop, inkBottom;  // rows filled with ink, -1 for none
  std::vector<std::pair<int, int>> flipped;  // pixels turned the other way afterwards
  int x, y;      // the left pixel of the pair looked at
  bool dotInk;   // its dot
};

class HalfWidthRule : public ::testing::TestWithParam<HalfWidthCase> {};

TEST_P(HalfWidthRule, DotFollowsTheSurroundings) {
  const HalfWidthCase& c = GetParam();
  Framebuffer screen = {};
  for (int y = c.inkTop; y >= 0 && y <= c.inkBottom; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.bits[y][x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
  for (const auto& pixel : c.flipped)
    screen.bits[pixel.second][pixel.first >> 3] ^= static_cast<uint8_t>(0x80 >> (pixel.first & 7));
  const std::vector<uint8_t> cells = CellsFromFramebuffer(screen, ChooseBrailleLayout(170, 50));
  ASSERT_EQ(cells.size(), 160u * 50u);
  const uint8_t cell = cells[static_cast<size_t>(c.y / 4) * 160 + c.x / 4];
  const uint8_t dot = (c.x % 4 < 2 ? LeftDots : RightDots)[c.y % 4];
  EXPECT_EQ((cell & dot) != 0, c.dotInk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HalfWidthRule,
    ::testing::Values(
        HalfWidthCase{"LoneInkPixelOnPaper", -1, -1, {{101, 50}}, 100, 50, true},
        HalfWidthCase{"LonePaperPixelInInk", 0, 199, {{101, 50}}, 100, 50, false},
        HalfWidthCase{"InkPairBesideIt", 0, 199, {{101, 50}}, 102, 50, true},
        HalfWidthCase{"CornerOfAnInkScreen", 0, 199, {{1, 0}}, 0, 0, false},
        // A key bar's label: a light stroke one pixel wide in a bar of ink.
        HalfWidthCase{"LightStrokeInABar", 188, 199, {{301, 192}, {301, 193}, {301, 194}, {301, 195}}, 300, 194, false},
        // The cell and its neighbours half ink, less the flipped pixel: paper dominates.
        HalfWidthCase{"InkNotMoreThanHalf", 0, 49, {{101, 48}}, 100, 48, true},
        // Paper dominates below a bar: a dark stroke's dot beside it stays.
        HalfWidthCase{"DarkStrokeBelowABar", 0, 39, {{100, 41}}, 100, 41, true}),
    [](const ::testing::TestParamInfo<HalfWidthCase>& c) { return std::string(c.param.name); });

TEST_F(BrailleCellsTest, FullWidthKeepsEveryPaperPixelInInk) {
  std::memset(&screen, 0xFF, sizeof screen);
  screen.bits[50][12] &= static_cast<uint8_t>(~0x40);  // pixel 97, 50
  const std::vector<uint8_t> cells = CellsFromFramebuffer(screen, full);
  EXPECT_EQ(cells[12 * 320 + 48], 0xFF & ~0x20);  // the right dot of row 2 of the cell
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 0xFF), 320 * 50 - 1);
}

TEST_F(BrailleCellsTest, FullRedrawSendsEveryCellAndUnchangedScreenNothing) {
  for (int x = 0; x < ScreenWidth; x += 3) Ink(x, x % ScreenHeight);
  std::vector<uint8_t> cells = CellsFromFramebuffer(screen, full);
  std::vector<uint8_t> shown;
  std::string out;
  AppendCellChanges(cells, full.columns, &shown, &out);
  EXPECT_EQ(shown, cells);
  EXPECT_GE(out.size(), 320u * 50u * 3u);
  EXPECT_EQ(out.compare(0, 8, "\x1b[1;1H\xe2\xa0"), 0);
  std::string again;
  AppendCellChanges(cells, full.columns, &shown, &again);
  EXPECT_EQ(again, "");
}

TEST_F(BrailleCellsTest, OneChangedLineSendsOnlyItsCells) {
  for (int y = 0; y < ScreenHeight; y += 2) {
    for (int x = 0; x < ScreenWidth; x += 5) Ink(x, y);
  }
  std::vector<uint8_t> shown;
  std::string full_redraw;
  AppendCellChanges(CellsFromFramebuffer(screen, full), full.columns, &shown, &full_redraw);
  // A text line of 8 pixels height, 200 pixels wide, at row 100.
  for (int y = 100; y < 108; ++y) {
    for (int x = 40; x < 240; x += 3) Ink(x, y);
  }
  std::string change;
  std::vector<uint8_t> cells = CellsFromFramebuffer(screen, full);
  AppendCellChanges(cells, full.columns, &shown, &change);
  EXPECT_EQ(shown, cells);
  EXPECT_LT(change.size() * 10, full_redraw.size());
  EXPECT_NE(change.find("\x1b[26;21H"), std::string::npos);  // row 100 / 4 + 1, column 40 / 2 + 1
  EXPECT_EQ(change.find("\x1b[25;"), std::string::npos);
}

TEST_F(BrailleCellsTest, CellsTurnIntoTheirCodePoints) {
  Ink(0, 0);
  Ink(1, 3);
  std::vector<uint8_t> cells = CellsFromFramebuffer(screen, full);
  std::vector<uint8_t> shown(cells.size(), 0);
  std::string out;
  AppendCellChanges(cells, full.columns, &shown, &out);
  EXPECT_EQ(out, "\x1b[1;1H\xe2\xa2\x81");  // U+2881: dots 1 and 8
}

}  // namespace
