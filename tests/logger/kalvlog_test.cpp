// kalvlog as a real process: one reading, one appended line, no keys.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

// run() starts kalvlog with no arguments and empty stdin; data() reads temperat.dat, where each
// run appends one line.
class Kalvlog : public ::testing::Test {
 protected:
  WorkdirRun work;
  ProcessRun run(const std::vector<std::string>& env = {}) {
    return work.run(KALVLOG_PROGRAM, "", env);
  }
  std::string data() { return ReadFileBytes(work.dir.file("temperat.dat")); }
};

TEST_F(Kalvlog, AppendsTheFahrenheitLine) {
  // Dimension 3 gives Fahrenheit: the 20.0 °C reading becomes 20.0 × 1.8 + 32 = 68.0.
  work.setSetting("Dimension", "3");
  ProcessRun r = run();
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(data(), "68.0 \r\n");
}

TEST_F(Kalvlog, TwoRunsAppendTwoLinesWhateverWriteToFileSays) {
  work.setSetting("WriteToFile", "0");
  // A line already there is kept; kalvlog's own lines carry no number before the value.
  WriteFileBytes(work.dir.file("temperat.dat"), "1 19.0 \r\n");
  ASSERT_EQ(run().exitStatus, 0);
  ASSERT_EQ(run().exitStatus, 0);
  EXPECT_EQ(data(), "1 19.0 \r\n20.0 \r\n20.0 \r\n");
}

TEST_F(Kalvlog, DimensionZeroCreatesAnEmptyFile) {
  work.setSetting("Dimension", "0");
  ProcessRun r = run();
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(FileExists(work.dir.file("temperat.dat")));
  EXPECT_EQ(data(), "");
}

TEST_F(Kalvlog, CalibrationModeIsIgnored) {
  work.setSetting("ShowTime", "1");
  ProcessRun r = run({"PAL_SNAPSHOT=log.pbm"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(data(), "20.0 \r\n");
  Framebuffer s{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("log.pbm"), s));
  // The same screen as a series in that mode, with the reading in Celsius, Kelvin and Fahrenheit
  // at x 50.
  EXPECT_TRUE(AreaShowsText(s, 280, 105, FontMedium, "measuring a series..."));
  EXPECT_TRUE(AreaShowsText(s, 280, 145, FontMedium, "AppointmentBook-Mode"));
  EXPECT_TRUE(AreaShowsText(s, 50, 105, FontMedium, "20.0 \xF8" "C"));
  EXPECT_TRUE(AreaShowsText(s, 50, 125, FontMedium, "293.1 K"));
  EXPECT_TRUE(AreaShowsText(s, 50, 145, FontMedium, "68.0 \xF8" "F"));
  EXPECT_TRUE(AreaIs(s, 553, 100, 556, 153, true));
}

TEST_F(Kalvlog, MissingGraphicsServiceWritesNothing) {
  ProcessRun r = run({"CGAGRAPH=nonsense"});
  EXPECT_EQ(r.exitStatus, 1);
  // The design's line, then one that names the service, why and the values.
  EXPECT_EQ(r.err,
            "Fatal error: Init failed - CGAGRAPH not loaded ?\nCGAGRAPH=nonsense: no such display "
            "service; CGAGRAPH takes window, terminal or headless\n");
  // The display fails before any file is written.
  EXPECT_FALSE(FileExists(work.dir.file("temperat.dat")));
}

TEST_F(Kalvlog, SensorFaultWritesNoLineAndFails) {
  ProcessRun r = run({"PAL_COM1=sim:none"});
  // Any nonzero status will do here, but stderr must mention the sensor.
  EXPECT_NE(r.exitStatus, 0);
  EXPECT_NE(r.err.find("sensor"), std::string::npos);
  EXPECT_EQ(data(), "");
}

TEST_F(Kalvlog, UnwritableDataFileFails) {
  work.setSetting("Filename", "no-such-dir/t.dat");
  ProcessRun r = run();
  EXPECT_NE(r.exitStatus, 0);
  // The error message names the path as configured.
  EXPECT_NE(r.err.find("no-such-dir/t.dat"), std::string::npos);
}

TEST_F(Kalvlog, ConcurrentRunsLoseNoLine) {
  // 1000 runs, four started at a time by fork, each child passing kalvlog's status through _exit.
  constexpr int Runs = 1000, AtOnce = 4;
  for (int started = 0; started < Runs; started += AtOnce) {
    std::vector<pid_t> children;
    for (int k = 0; k < AtOnce; ++k) {
      pid_t pid = fork();
      if (pid == 0) {
        ProcessRun r = run();
        _exit(r.exitStatus);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  std::istringstream lines(data());
  std::string line;
  int count = 0;
  // getline splits at \n, so each line keeps its \r; exactly 1000 intact lines show that no append
  // was lost or torn.
  while (std::getline(lines, line)) {
    EXPECT_EQ(line, "20.0 \r");
    ++count;
  }
  EXPECT_EQ(count, Runs);
}

}  // namespace
