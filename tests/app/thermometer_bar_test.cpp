// The thermometer column x 553..556, y 21..153: which rows a value fills.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/main_screen.h"
#include "tests/support/screen_checks.h"

namespace {

// barAtMinus20 decides whether exactly -20 still inks the bottom row; firstInkRow is the top row
// of the drawn bar.
struct BarCase {
  double value;
  bool barAtMinus20;
  int firstInkRow;  // 0: the column stays empty
};

// Fills the column with ink first, so that a bar that does not clear, or
// clears too little, shows.
class ThermometerBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(ThermometerBar, FillsFromTopDownToRow153) {
  const BarCase& c = GetParam();
  Framebuffer& screen = TheFramebuffer();
  // With the column inked first, each row the bar leaves empty must really be cleared.
  std::memset(screen.bits, 0xFF, sizeof screen.bits);
  DrawThermometerBar(c.value, true, c.barAtMinus20);
  // Rows 15..160 cover the column plus a margin above and below, and the margin must keep its ink.
  for (int row = 15; row <= 160; ++row) {
    bool inColumn = row >= 21 && row <= 153;
    bool inBar = c.firstInkRow != 0 && row >= c.firstInkRow && row <= 153;
    bool expectInk = !inColumn || inBar;
    ASSERT_TRUE(AreaIs(screen, 553, row, 556, row, expectInk)) << "row " << row;
  }
  // Columns 552 and 557 flank the bar, and drawing must not touch them.
  EXPECT_TRUE(AreaIs(screen, 552, 0, 552, 199, true));
  EXPECT_TRUE(AreaIs(screen, 557, 0, 557, 199, true));
}

// The top row is 127 - 1.34 * value, cut down to a whole row: 20 gives 100.2 and so 100, and 80
// gives 19.8 and so 19, above the column. 81 and above fill from row 21; -19.9 keeps row 153,
// while -25 and NaN draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, ThermometerBar,
    ::testing::Values(BarCase{0, true, 127}, BarCase{20, true, 100}, BarCase{50.5, true, 59},
                      BarCase{79.5, true, 20}, BarCase{80, true, 19}, BarCase{81, true, 21},
                      BarCase{1234.5, false, 21}, BarCase{-20, true, 153},
                      BarCase{-20, false, 0}, BarCase{-19.9, false, 153},
                      BarCase{-25, true, 0}, BarCase{-25, false, 0},
                      BarCase{std::nan(""), true, 0}));

TEST(ThermometerBarNoClear, KeepsWhatTheColumnHeld) {
  Framebuffer& screen = TheFramebuffer();
  std::memset(screen.bits, 0, sizeof screen.bits);
  SetInk(1);
  FillBox(553, 30, 556, 30, 1);
  // With clearing off, only rows 127..153 get ink, so row 30's earlier ink remains and the rows in
  // between stay empty.
  DrawThermometerBar(0, false, true);
  EXPECT_TRUE(AreaIs(screen, 553, 30, 556, 30, true));
  EXPECT_TRUE(AreaIs(screen, 553, 31, 556, 126, false));
  EXPECT_TRUE(AreaIs(screen, 553, 127, 556, 153, true));
}

TEST(ThermometerBarSecondReading, ColderReadingLeavesNoTraceOfTheWarmer) {
  Framebuffer& screen = TheFramebuffer();
  std::memset(screen.bits, 0, sizeof screen.bits);
  ReadingTexts texts;
  ShowReading(MakeReading(60), 0, 300, true, texts);
  // The reading of 5 must wipe the rows the reading of 60 inked above row 120.
  ShowReading(MakeReading(5), 0, 300, true, texts);
  EXPECT_TRUE(AreaIs(screen, 553, 21, 556, 119, false));
  EXPECT_TRUE(AreaIs(screen, 553, 120, 556, 153, true));  // 127 - 6.7 = 120.3
}

}  // namespace
