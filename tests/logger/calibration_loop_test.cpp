// The calibration by many points through the real programs: kalvlog --point
// gathers, kalvcal --fit fits and writes kalvex.cfg, and kalvlog and kalvex
// read the simulated sensor back; and what --point refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit/drawing.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

ProcessRun Point(const WorkdirRun& work, const std::string& port,
                 const std::vector<std::string>& args) {
  return work.run(KALVLOG_PROGRAM, "", {"PAL_COM1=" + port}, args);
}

ProcessRun Fit(const WorkdirRun& work, const std::vector<std::string>& args) {
  return work.run(KALVCAL_PROGRAM, "", {}, args);
}

// Each residual printed by --fit, in K.
std::vector<double> Residuals(const std::string& out) {
  std::vector<double> residuals;
  for (size_t at = out.find(" K\n"); at != std::string::npos; at = out.find(" K\n", at + 1)) {
    const size_t start = out.rfind(' ', at - 1);
    residuals.push_back(std::strtod(out.c_str() + start, nullptr));
  }
  return residuals;
}

std::string Listing(const std::string& folder) {
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names += entry.path().filename().string() + " " +
             std::to_string(std::filesystem::file_size(entry.path())) + "\n";
  return names;
}

struct LoopCase {
  const char* name;
  const char* port;    // the simulated network's kind: "sim:" or "rc:"
  const char* timing;  // [Physics] Timing=, "" for none
  const char* pointsTiming;
  // K, for each residual and each reading back: a microsecond is 0.05 K of
  // rc:40's half-millisecond charge, so a loaded machine moves a real-time
  // reading by that much.
  double tolerance;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class CalibrationLoop : public testing::TestWithParam<LoopCase> {};

// Three points, a fit written into kalvex.cfg in place of the working
// folder's own constants, and each temperature read back: counted, and
// timed by the clock on the network that charges in real time.
TEST_P(CalibrationLoop, PointsFitAndWriteReadTheSensorBack) {
  const LoopCase& c = GetParam();
  WorkdirRun work;
  work.setSetting("m", "1.0");
  work.setSetting("b", "0.0");
  const std::string timing = *c.timing != '\0' ? std::string("\r\nTiming=") + c.timing : "";
  std::string cfgBefore = ReadFileBytes(work.dir.file("kalvex.cfg"));
  cfgBefore.insert(cfgBefore.find("b=0.0") + 5, timing);
  WriteFileBytes(work.dir.file("kalvex.cfg"), cfgBefore);
  for (const char* celsius : {"10", "25", "40"}) {
    const ProcessRun point = Point(work, std::string(c.port) + celsius, {"--point", celsius});
    EXPECT_EQ(point.exitStatus, 0) << point.err;
    EXPECT_EQ(point.out.compare(0, std::string(celsius).size() + 2, std::string(celsius) + "C "), 0)
        << point.out;
  }
  const std::string points = ReadFileBytes(work.dir.file("points.txt"));
  EXPECT_EQ(points.compare(0, 16, std::string("# timing: ") + c.pointsTiming + "\n"), 0) << points;
  EXPECT_NE(points.find("\n10C 7"), std::string::npos) << points;

  const ProcessRun fit = Fit(work, {"--fit", "points.txt", "--write", "kalvex.cfg"});
  ASSERT_EQ(fit.exitStatus, 0) << fit.out << fit.err;
  EXPECT_EQ(fit.err, "");
  EXPECT_EQ(fit.out.compare(0, 20, "Calibration values:\n"), 0) << fit.out;
  EXPECT_NE(fit.out.find(std::string("m, b and Timing=") + c.pointsTiming +
                         " written to [Physics] of kalvex.cfg\n"),
            std::string::npos)
      << fit.out;
  const std::vector<double> residuals = Residuals(fit.out);
  ASSERT_EQ(residuals.size(), 3u) << fit.out;
  for (double residual : residuals) EXPECT_LT(std::fabs(residual), c.tolerance) << fit.out;
  // The counted simulator rounds its counts up: its own constants to about
  // 0.1 %.
  EXPECT_NEAR(NumberAfter(fit.out, "\nm="), 3181.543, 3181.543 * 0.002) << fit.out;

  // Only the values of m and b changed, and Timing, where it was missing,
  // came after them.
  const std::string cfg = ReadFileBytes(work.dir.file("kalvex.cfg"));
  std::string expected = cfgBefore;
  const size_t mAt = fit.out.find("m="), bAt = fit.out.find("b=");
  const std::string m = fit.out.substr(mAt, fit.out.find('\n', mAt) - mAt);
  const std::string b = fit.out.substr(bAt, fit.out.find('\n', bAt) - bAt);
  expected.replace(expected.find("m=1.0\r\n"), 5, m);
  expected.replace(expected.find("b=0.0\r\n"), 5,
                   b + (*c.timing == '\0' ? "\r\nTiming=count" : ""));
  EXPECT_EQ(cfg, expected);

  for (double celsius : {10.0, 25.0, 40.0}) {
    const std::string port = c.port + std::to_string(celsius);
    const ProcessRun reading =
        work.run(KALVLOG_PROGRAM, "", {"PAL_COM1=" + port}, {"--print=json"});
    EXPECT_EQ(reading.exitStatus, 0) << reading.err;
    EXPECT_NEAR(NumberAfter(reading.out, "\"celsius\":"), celsius, c.tolerance) << reading.out;
    // kalvex shows the same on its screen, to a tenth (within the tolerance).
    const ProcessRun shown =
        work.run(KALVEX_PROGRAM, "F3\nsnap shown.pbm\nF10\n", {"PAL_COM1=" + port});
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    Framebuffer screen;
    ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("shown.pbm"), screen));
    const int tenths = static_cast<int>(c.tolerance * 10 + 1e-9);
    bool shownWithin = false;
    for (int tenth = -tenths; tenth <= tenths; ++tenth) {
      char text[16];
      std::snprintf(text, sizeof text, "%3.1f \xF8" "C", celsius + tenth / 10.0);
      shownWithin = shownWithin || AreaShowsText(screen, 50, 105, FontMedium, text);
    }
    EXPECT_TRUE(shownWithin) << celsius;
  }
}

INSTANTIATE_TEST_SUITE_P(Timings, CalibrationLoop,
                         testing::Values(LoopCase{"Counted", "sim:", "", "count", 0.05},
                                         LoopCase{"Clock", "rc:", "clock", "clock", 0.1}));

struct PointRefusal {
  const char* name;
  const char* port;
  std::vector<std::string> args;
  const char* before;  // points.txt before the run; nullptr: none
  int exitStatus;
  const char* err;     // a part of standard error
};

void PrintTo(const PointRefusal& c, std::ostream* os) { *os << c.name; }

class KalvlogPoint : public testing::TestWithParam<PointRefusal> {};

// A refused point leaves the points file as it was (and makes none), and
// no point run writes anything else into the working folder.
TEST_P(KalvlogPoint, RefusesWithItsStatusAndWords) {
  const PointRefusal& c = GetParam();
  WorkdirRun work;
  if (c.before != nullptr) WriteFileBytes(work.dir.file("points.txt"), c.before);
  const std::string listing = Listing(work.dir.path());
  const ProcessRun run = Point(work, c.port, c.args);
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Listing(work.dir.path()), listing);
  if (c.before != nullptr) {
    EXPECT_EQ(ReadFileBytes(work.dir.file("points.txt")), c.before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KalvlogPoint,
    testing::Values(
        PointRefusal{"SensorSilent", "sim:none", {"--point", "20"}, nullptr, 3,
                     "kalvlog: the sensor did not answer; no point written\n"},
        PointRefusal{"SensorStuck", "sim:stuck", {"--point", "20"}, "# timing: count\n", 3,
                     "did not answer"},
        PointRefusal{"OtherTiming", "sim:20", {"--point", "20"}, "# timing: clock\n20C 5000.00\n",
                     2, "were taken in clock timing, and kalvex.cfg's [Physics] Timing= is count"},
        PointRefusal{"NoPointsFile", "sim:20", {"--point", "20"}, "temperature,time\n", 2,
                     "does not start with a \"# timing:\" line"},
        PointRefusal{"NotATemperature", "sim:20", {"--point", "20 C"}, nullptr, 2,
                     "--point takes a temperature such as 25, 77F or 298.15K: 20 C"},
        PointRefusal{"AbsoluteZero", "sim:20", {"--point", "-460F"}, nullptr, 2,
                     "at or below absolute zero: -460F"},
        PointRefusal{"WithAnOutput", "sim:20", {"--point", "20", "--print"}, nullptr, 2,
                     "--point takes no output option"},
        PointRefusal{"PointsAlone", "sim:20", {"--points", "p.txt"}, nullptr, 2,
                     "--points goes with --point"}));

// A point goes into the file named, after a last line that lacks its end,
// in the unit given; and --point draws no screen.
TEST(CalibrationPoint, AppendsInTheUnitGiven) {
  WorkdirRun work;
  std::filesystem::create_directory(work.dir.file("cal"));
  WriteFileBytes(work.dir.file("cal/p.txt"), "# timing: count\r\n# ice bath\r\n32F 11069.81");
  const ProcessRun run = work.run(KALVLOG_PROGRAM, "",
                                  {"PAL_COM1=sim:25", "PAL_SNAPSHOT=" + work.dir.file("s.pbm")},
                                  {"--point", "298.15k", "--points", "cal/p.txt"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "298.15K 4169.46\n");
  EXPECT_EQ(ReadFileBytes(work.dir.file("cal/p.txt")),
            "# timing: count\r\n# ice bath\r\n32F 11069.81\n298.15K 4169.46\n");
  EXPECT_FALSE(FileExists(work.dir.file("s.pbm")));
}

// Of [Logger], only the device concerns a point: an output key, even one
// that could not be used, is no reason to refuse it.
TEST(CalibrationPoint, TakesOnlyTheDeviceFromKalvexCfg) {
  WorkdirRun work;
  WriteFileBytes(work.dir.file("kalvex.cfg"),
                 ReadFileBytes(work.dir.file("kalvex.cfg")) +
                     "[Logger]\r\nDevice=sim:25\r\nPrint=json\r\n"
                     "Textfile=no/such/folder/m.prom\r\nName=no name!\r\n");
  ProcessPlan plan;
  plan.program = KALVLOG_PROGRAM;
  plan.args = {"--point", "25"};
  plan.workDir = work.dir.path();
  plan.unsetEnv = {"PAL_COM1", "PAL_BATTERY", "CGAGRAPH", "PAL_SNAPSHOT"};
  const ProcessRun run = RunProcess(plan);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "25C 4169.46\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
