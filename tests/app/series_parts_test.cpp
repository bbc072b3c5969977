// The parts of a series that need no sensor: waits, data lines, the plot
// script, and the redraw after the plot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/data_file.h"
#include "app/main_screen.h"
#include "app/plot_handoff.h"
#include "app/series_waits.h"
#include "tests/support/screen_checks.h"

namespace {

// A delay in seconds and the exact list of wait lengths, in milliseconds, expected from
// SeriesWaitCalls.
struct WaitCase {
  int16_t delay;
  std::vector<uint16_t> calls;
};

class SeriesWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SeriesWaits, AreTheRemainderThenWholeMinutes) {
  uint16_t calls[MaxSeriesWaitCalls];
  int count = SeriesWaitCalls(GetParam().delay, calls);
  EXPECT_EQ(std::vector<uint16_t>(calls, calls + count), GetParam().calls);
}

// The first wait is the delay's remainder after whole minutes, then one 60000 ms wait per minute:
// 150 s gives 30000 and two 60000. An exact 60 still starts with a zero wait, 0 gives one zero
// wait, and negatives give no call.
INSTANTIATE_TEST_SUITE_P(
    Delays, SeriesWaits,
    ::testing::Values(WaitCase{0, {0}}, WaitCase{5, {5000}}, WaitCase{59, {59000}},
                      WaitCase{60, {0, 60000}}, WaitCase{90, {30000, 60000}},
                      WaitCase{150, {30000, 60000, 60000}}, WaitCase{-1, {}},
                      WaitCase{-90, {}}));

TEST(SeriesWaits, LongestDelayFits) {
  uint16_t calls[MaxSeriesWaitCalls];
  // 32767 s is 546 whole minutes (32760 s) and 7 s left over, so one 7000 ms wait comes before 546
  // minute waits, and MaxSeriesWaitCalls must hold all of them.
  int count = SeriesWaitCalls(32767, calls);
  EXPECT_EQ(count, 1 + 546);
  EXPECT_EQ(calls[0], 7000);
}

// A series line is the index, the value to one decimal, a blank and CR LF; -0.04 rounds to "-0.0".
// The logger line for the lowest double is a minus sign, 309 digits, ".0" and " \r\n".
TEST(DataLines, HaveTheDesignedBytes) {
  char line[400];
  FormatSeriesLine(line, sizeof line, 1, 68.0);
  EXPECT_STREQ(line, "1 68.0 \r\n");
  FormatSeriesLine(line, sizeof line, 32767, -0.04);
  EXPECT_STREQ(line, "32767 -0.0 \r\n");
  FormatLoggerLine(line, sizeof line, 20.0);
  EXPECT_STREQ(line, "20.0 \r\n");
  FormatLoggerLine(line, sizeof line, -1.7976931348623157e308);
  EXPECT_EQ(std::strlen(line), 1 + 309 + 2 + 3u);
}

// Dimension 1 picks the Celsius value, 2 kelvin and 3 Fahrenheit; any other number returns false.
TEST(DataLines, ValueFollowsDimension) {
  Reading r = MakeReading(20);
  double v = 0;
  ASSERT_TRUE(DataValueFor(r, 1, &v));
  EXPECT_EQ(v, 20);
  ASSERT_TRUE(DataValueFor(r, 2, &v));
  EXPECT_EQ(v, r.kelvin);
  ASSERT_TRUE(DataValueFor(r, 3, &v));
  EXPECT_EQ(v, r.fahrenheit);
  EXPECT_FALSE(DataValueFor(r, 0, &v));
  EXPECT_FALSE(DataValueFor(r, 4, &v));
}

struct PlotCase {
  const char* fileName;
  std::string script;
};

class PlotScript : public ::testing::TestWithParam<PlotCase> {};

TEST_P(PlotScript, NamesTheFileInsideOneGnuplotString) {
  EXPECT_EQ(PlotScriptFor(GetParam().fileName), GetParam().script);
}

// The name sits inside double quotes; quotes and backslashes within it get a backslash so that it
// cannot end the gnuplot string early, while blanks and slashes pass as they are.
INSTANTIATE_TEST_SUITE_P(
    Names, PlotScript,
    ::testing::Values(
        PlotCase{"temperat.dat", "plot \"temperat.dat\" w l \r\nwait"},
        PlotCase{"data/a b.dat", "plot \"data/a b.dat\" w l \r\nwait"},
        PlotCase{"x\"; system \"rm -rf ~", "plot \"x\\\"; system \\\"rm -rf ~\" w l \r\nwait"},
        PlotCase{"c:\\temp\\t.dat", "plot \"c:\\\\temp\\\\t.dat\" w l \r\nwait"}));

TEST(PlotScript, TemperatDatIsThirtyBytes) {
  // "plot " 5, the quoted name 14, " w l " 5, CR LF 2 and "wait" 4 add up to 30 bytes.
  EXPECT_EQ(PlotScriptFor("temperat.dat").size(), 30u);
}

// The redraw after gnuplot: a reading of exactly -20 fills the column's
// bottom row, which a series reading of -20 leaves empty.
TEST(PlotHandoffRedraw, FillsRow153AtMinusTwenty) {
  // Headless graphics and a simulated COM1 let RunPlotHandoff redraw with no screen or sensor
  // attached.
  setenv("CGAGRAPH", "headless", 1);
  setenv("PAL_COM1", "sim:20", 1);
  AppState state;
  state.LastReading = MakeReading(-20);
  state.HaveReading = true;
  FormatReading(state.LastReading, 0, state.texts);
  RunPlotHandoff(state);
  const Framebuffer& s = TheFramebuffer();
  EXPECT_TRUE(AreaIs(s, 553, 153, 556, 153, true));
  EXPECT_TRUE(AreaShowsText(Framebuffer(s), 50, 105, FontMedium, "-20.0 \xF8" "C"));
  // Closes the screen that the handoff opened, so the next test starts fresh.
  ScreenClose(1);
}

}  // namespace
