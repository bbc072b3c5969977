// Calibration constants that give no possible temperature: a missing, zero,
// nan or overflowing m, an overflowing b. Every reading is then a fault,
// shown, never logged, and blamed on m and b; calibration mode, which shows
// a time, is not judged.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

struct ConstantsCase {
  const char* label;
  const char* key;    // "m" or "b"
  const char* value;  // nullptr: the line is taken out
};

class ImpossibleTemperature : public ::testing::TestWithParam<ConstantsCase> {
 protected:
  WorkdirRun work;
  void SetUp() override {
    const ConstantsCase& c = GetParam();
    if (c.value != nullptr) {
      work.setSetting(c.key, c.value);
      return;
    }
    std::string cfg = ReadFileBytes(work.dir.file("kalvex.cfg"));
    const std::size_t at = cfg.find(std::string("\n") + c.key + "=");
    ASSERT_NE(at, std::string::npos);
    cfg.insert(at + 1, ";");
    WriteFileBytes(work.dir.file("kalvex.cfg"), cfg);
  }
};

TEST_P(ImpossibleTemperature, LoggerWritesNoLineAndNamesTheConstants) {
  WriteFileBytes(work.dir.file("temperat.dat"), "19.0 \r\n");
  ProcessRun r = work.run(KALVLOG_PROGRAM, "");
  // A constant that is not there at all is a setup error, not a fault.
  const bool missing = GetParam().value == nullptr;
  EXPECT_EQ(r.exitStatus, missing ? 6 : 3) << r.err;
  EXPECT_NE(r.err.find(missing ? "has no calibration: m and b of [Physics] are missing"
                               : "check the calibration constants m and b in [Physics] of kalvex.cfg"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "19.0 \r\n");
}

TEST_P(ImpossibleTemperature, KalvexShowsTheFaultAndLogsNoSeriesLine) {
  work.setSetting("Number", "2");
  work.setSetting("Delay", "0");
  work.setSetting("ExecuteGnuplot", "0");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nsnap now.pbm\nF4\nsnap series.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  for (const char* shot : {"now.pbm", "series.pbm"}) {
    Framebuffer screen{};
    ASSERT_TRUE(ReadPbmSnapshot(work.dir.file(shot), screen)) << shot;
    EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "check m, b in kalvex.cfg")) << shot;
  }
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "");
}

// Calibration mode shows the normalised time, whatever m and b say.
TEST_P(ImpossibleTemperature, CalibrationModeIsNotJudged) {
  work.setSetting("ShowTime", "1");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nsnap now.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("now.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 125, FontMedium, "Calibration-Mode"));
  EXPECT_TRUE(AreaIs(screen, 50, 170, 300, 180, false));
}

INSTANTIATE_TEST_SUITE_P(
    Constants, ImpossibleTemperature,
    ::testing::Values(ConstantsCase{"MissingM", "m", nullptr}, ConstantsCase{"ZeroM", "m", "0"},
                      ConstantsCase{"NanM", "m", "nan"},
                      ConstantsCase{"OverflowingM", "m", "1e999"},
                      ConstantsCase{"OverflowingB", "b", "1e999"}),
    [](const ::testing::TestParamInfo<ConstantsCase>& c) { return std::string(c.param.label); });

}  // namespace
