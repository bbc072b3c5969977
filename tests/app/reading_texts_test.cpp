// The texts of a reading and where they are drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "app/main_screen.h"
#include "tests/support/screen_checks.h"

namespace {

// MakeReading derives the other two scales from Celsius: 20 gives 20 + 273.15 = 293.15 K and 20 *
// 9 / 5 + 32 = 68 °F.
TEST(MakeReading, DerivesKelvinAndFahrenheit) {
  Reading r = MakeReading(20);
  EXPECT_DOUBLE_EQ(r.kelvin, 293.15);
  EXPECT_DOUBLE_EQ(r.fahrenheit, 68);
}

// One row of the table: a Celsius value, the showTime mode handed to FormatReading, and the three
// texts expected after it.
struct FormatCase {
  double value;
  int16_t showTime;
  const char* valueText;
  const char* kelvinText;
  const char* fahrenheitText;
};

class FormatReadingTexts : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatReadingTexts, WritesTheDesignedFormats) {
  const FormatCase& c = GetParam();
  ReadingTexts texts;
  // Seeds ValueText, so a mode that leaves it unwritten shows "kept"; the showTime 2 row expects
  // exactly that.
  std::strcpy(texts.ValueText, "kept");
  FormatReading(MakeReading(c.value), c.showTime, texts);
  EXPECT_STREQ(texts.ValueText, c.valueText);
  EXPECT_STREQ(texts.KelvinText, c.kelvinText);
  EXPECT_STREQ(texts.FahrenheitText, c.fahrenheitText);
}

// Each text keeps one decimal: -5.25 gives "-5.2", its 22.55 °F gives "22.5", and 0.04 gives "0.0"
// with 32.072 °F as "32.1"; showTime 1 writes ValueText as "Time: " plus the value in exponent
// form.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatReadingTexts,
    ::testing::Values(
        FormatCase{20, 0, "20.0 \xF8" "C", "293.1 K", "68.0 \xF8" "F"},
        FormatCase{-5.25, 0, "-5.2 \xF8" "C", "267.9 K", "22.5 \xF8" "F"},
        FormatCase{0.04, 0, "0.0 \xF8" "C", "273.2 K", "32.1 \xF8" "F"},
        FormatCase{1234.5, 1, "Time: 1.234500e+03", "1507.7 K", "2254.1 \xF8" "F"},
        FormatCase{20, 2, "kept", "293.1 K", "68.0 \xF8" "F"}));

// The lowest double printed with one decimal runs past 300 characters, and ValueText must hold all
// of it.
TEST(FormatReadingTexts, HugeValuesFitTheirTexts) {
  ReadingTexts texts;
  FormatReading(MakeReading(-1.7976931348623157e308), 0, texts);
  EXPECT_GT(std::strlen(texts.ValueText), 300u);
}

TEST(ShowReadingScreen, CalibrationModeShowsTimeAndNotice) {
  Framebuffer& screen = TheFramebuffer();
  std::memset(screen.bits, 0xFF, sizeof screen.bits);
  ReadingTexts texts;
  // 1234.5 with showTime 1 puts its exponent form on the second line and "Calibration-Mode" on the
  // third, leaving the next line blank.
  ShowReading(MakeReading(1234.5), 1, 300, true, texts);
  Framebuffer shot = screen;
  EXPECT_TRUE(AreaShowsText(shot, 30, 85, FontLarge, "Temperature:"));
  EXPECT_TRUE(AreaShowsText(shot, 50, 105, FontMedium, "Time: 1.234500e+03"));
  EXPECT_TRUE(AreaShowsText(shot, 50, 125, FontMedium, "Calibration-Mode"));
  EXPECT_TRUE(AreaIs(shot, 50, 145, 300, 165, false));  // no third line
  EXPECT_TRUE(AreaIs(shot, 553, 21, 556, 153, true));   // above 80: full bar
}

TEST(ShowReadingScreen, SeriesEdgeKeepsWhatStandsRightOfIt) {
  Framebuffer& screen = TheFramebuffer();
  std::memset(screen.bits, 0xFF, sizeof screen.bits);
  ReadingTexts texts;
  // With 279 as the edge, erasing stops at column 279: column 280 onward of rows 85..165 keeps its
  // preset ink, as do row 84 and the cells at column 301.
  ShowReading(MakeReading(20), 0, 279, false, texts);
  EXPECT_TRUE(AreaIs(screen, 280, 85, 300, 165, true));
  EXPECT_TRUE(AreaIs(screen, 30, 84, 279, 84, true));
  EXPECT_TRUE(AreaIs(screen, 50, 181, 300, 181, true));  // the second erase stops at row 180
  EXPECT_TRUE(AreaIs(screen, 301, 170, 301, 180, true));
}

}  // namespace
