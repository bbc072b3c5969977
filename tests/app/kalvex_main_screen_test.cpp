// kalvex as a real process, driven headless by key scripts.
#include <gtest/gtest.h>

#include "tests/support/workdir_run.h"
#include "tests/support/screen_checks.h"
#include "platform/kit/screen_kit.h"

namespace {

class KalvexMainScreen : public ::testing::Test {
 protected:
  WorkdirRun kalvex;
  ProcessRun run(const std::string& script, const std::vector<std::string>& env = {}) {
    return kalvex.run(KALVEX_PROGRAM, script, env);
  }
  Framebuffer shot(const std::string& name) {
    Framebuffer screen{};
    EXPECT_TRUE(ReadPbmSnapshot(kalvex.dir.file(name), screen)) << name;
    return screen;
  }
};

TEST_F(KalvexMainScreen, StartScreenShowsLabelKeyBarAndNoReading) {
  // Before any measuring key, the area below the label is blank, while the pictures and the F1 box
  // are drawn.
  ProcessRun r = run("snap start.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s = shot("start.pbm");
  EXPECT_TRUE(AreaShowsText(s, 30, 85, FontLarge, "Temperature:"));
  EXPECT_TRUE(AreaIs(s, 30, 100, 300, 181, false));   // nothing measured yet
  EXPECT_TRUE(AreaIs(s, 31, 190, 88, 190, true));     // the F1 box
  EXPECT_FALSE(AreaIs(s, 30, 16, 300, 60, false));    // the title picture
  EXPECT_FALSE(AreaIs(s, 530, 5, 639, 180, false));   // the thermometer picture
}

TEST_F(KalvexMainScreen, F3OnTwentyDegreesShowsTheReadingAndBar) {
  ProcessRun r = run("F3\nsnap f3.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s = shot("f3.pbm");
  EXPECT_TRUE(AreaShowsText(s, 30, 85, FontLarge, "Temperature:"));
  // One reading in three units: 20.0 C, 293.1 K, and 20 x 9/5 + 32 = 68.0 F.
  EXPECT_TRUE(AreaShowsText(s, 50, 105, FontMedium, "20.0 \xF8" "C"));
  EXPECT_TRUE(AreaShowsText(s, 50, 125, FontMedium, "293.1 K"));
  EXPECT_TRUE(AreaShowsText(s, 50, 145, FontMedium, "68.0 \xF8" "F"));
  // The thermometer's column is empty above row 100 and filled from 100 to 153 for 20 degrees.
  EXPECT_TRUE(AreaIs(s, 553, 21, 556, 99, false));
  EXPECT_TRUE(AreaIs(s, 553, 100, 556, 153, true));
  EXPECT_TRUE(AreaIs(s, 50, 170, 300, 180, false));   // "measuring..." gone
}

TEST_F(KalvexMainScreen, CalibrationModeShowsTheTime) {
  // ShowTime=1 turns on calibration mode, where the time and the mode's name replace the three
  // units.
  kalvex.setSetting("ShowTime", "1");
  ProcessRun r = run("F3\nsnap cal.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s = shot("cal.pbm");
  // 20 degrees: the count 1061 over x = 0.2120181 gives 5004.29
  EXPECT_TRUE(AreaShowsText(s, 50, 105, FontMedium, "Time: 5.004291e+03"));
  EXPECT_TRUE(AreaShowsText(s, 50, 125, FontMedium, "Calibration-Mode"));
  EXPECT_TRUE(AreaIs(s, 50, 145, 279, 165, false));
  // In this mode the whole column, rows 21 to 153, is filled.
  EXPECT_TRUE(AreaIs(s, 553, 21, 556, 153, true));
}

TEST_F(KalvexMainScreen, OtherKeysChangeNothing) {
  // Unbound function keys, modified F3 and F10, typed text, Enter, Esc, Space and a raw key code
  // must all leave the reading screen unchanged.
  ProcessRun r = run(
      "F3\nsnap before.pbm\nF1\nF2\nF5\nF6\nF8\nShift-F3\nCtrl-F3\nAlt-F3\nShift-F10\n"
      "type x3\nEnter\nEsc\nSpace\n0x3D01\nsnap after.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(SameScreen(shot("before.pbm"), shot("after.pbm")));
}

TEST_F(KalvexMainScreen, F10LeavesTheSettingsFileUntouched) {
  std::string before = ReadFileBytes(kalvex.dir.file("kalvex.cfg"));
  // F10 ends kalvex before the last F3, so that key is never read. The settings file must keep its
  // bytes from before.
  ProcessRun r = run("F3\nF10\nF3\n");
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(kalvex.dir.file("kalvex.cfg")), before);
}

// The key script's end ends the program as F10 would not: nothing saved,
// but the screen of that moment in PAL_SNAPSHOT.
TEST_F(KalvexMainScreen, ScriptEndWritesTheSnapshot) {
  ProcessRun r = run("F3\nsnap reading.pbm\n", {"PAL_SNAPSHOT=end.pbm"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // Ending by the script's end must print nothing on standard error.
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(FileExists(kalvex.dir.file("end.pbm")));
  EXPECT_TRUE(SameScreen(shot("reading.pbm"), shot("end.pbm")));
}

TEST_F(KalvexMainScreen, MissingGraphicsServiceEndsAtOnce) {
  // An unknown CGAGRAPH value ends kalvex with status 1 before any snapshot is written.
  ProcessRun r = run("F10\n", {"CGAGRAPH=nonsense", "PAL_SNAPSHOT=never.pbm"});
  EXPECT_EQ(r.exitStatus, 1);
  // The design's line, then one that names the service, why and the values.
  EXPECT_EQ(r.err,
            "Fatal error: Init failed - CGAGRAPH not loaded ?\nCGAGRAPH=nonsense: no such display "
            "service; CGAGRAPH takes window, terminal or headless\n");
  EXPECT_FALSE(FileExists(kalvex.dir.file("never.pbm")));
}

TEST_F(KalvexMainScreen, SensorThatDoesNotAnswerIsShownAsSuch) {
  // With PAL_COM1=sim:none the screen shows the sensor fault message in place of a reading.
  ProcessRun r = run("F3\nsnap fault.pbm\nF10\n", {"PAL_COM1=sim:none"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(AreaShowsText(shot("fault.pbm"), 50, 170, FontMedium, "sensor not answering"));
}

TEST_F(KalvexMainScreen, LowSupplyIsCorrectedFor) {
  // With the low supply that PAL_BATTERY=36,46 sets, the corrected reading must still show 20.0 C.
  ProcessRun r = run("F3\nsnap low.pbm\nF10\n", {"PAL_BATTERY=36,46"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(AreaShowsText(shot("low.pbm"), 50, 105, FontMedium, "20.0 \xF8" "C"));
}

TEST_F(KalvexMainScreen, RunsWithoutItsPictures) {
  for (const char* name : {"temp.kvx", "thermo.kvx", "batt.kvx", "kalvex.icn"})
    std::remove(kalvex.dir.file(name).c_str());
  ProcessRun r = run("F3\nsnap bare.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s = shot("bare.pbm");
  // Without the picture files the title area stays blank, and the reading still shows.
  EXPECT_TRUE(AreaIs(s, 30, 16, 520, 80, false));
  EXPECT_TRUE(AreaShowsText(s, 50, 105, FontMedium, "20.0 \xF8" "C"));
}

}  // namespace

namespace {

// A DSR already high when charging starts measures nothing: no 545 degrees.
TEST(KalvexStuckSensor, IsShownAsAFaultAndWritesNoLine) {
  WorkdirRun work;
  // Two readings with no delay and no plot keep the run short.
  work.setSetting("Number", "2");
  work.setSetting("Delay", "0");
  work.setSetting("ExecuteGnuplot", "0");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F4\nsnap stuck.pbm\nF10\n", {"PAL_COM1=sim:stuck"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("stuck.pbm"), s));
  EXPECT_TRUE(AreaShowsText(s, 50, 170, FontMedium, "sensor not answering"));
  // Neither failed reading adds a line to temperat.dat.
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "");
}

}  // namespace
