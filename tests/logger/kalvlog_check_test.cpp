// kalvlog --check as a real process: the report's verdict and cause for a
// working simulated sensor and for each common fault, and that it writes
// nothing into the working folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/pseudo_terminal.h"
#include "tests/support/workdir_run.h"

namespace {

// The simulated network's count at 20 °C and the default supply of 5.81 V:
// k = ceil(exp(b + m / T) * -ln(1 - 1.11 / V)).
std::string SimulatedCountAt20() {
  const double m = 3181.543, b = -2.335759;
  const double x = -std::log(1.0 - 1.11 / 5.81);
  const double k = std::ceil(std::exp(b + m / (20.0 + 273.15)) * x);
  return std::to_string(static_cast<long>(k));
}

// Adds Timing=clock to the [Physics] section of the settings file.
void TimeByTheClock(const std::string& settingsFile) {
  std::ifstream in(settingsFile, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string section = "[Physics]\r\n";
  const size_t at = text.find(section);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + section.size(), "Timing=clock\r\n");
  std::ofstream(settingsFile, std::ios::binary | std::ios::trunc) << text;
}

struct CheckCase {
  const char* name;
  const char* port;  // PAL_COM1; "pty", "missing" and "file" are made by the test
  bool keepSettings;
  int exitStatus;
  std::vector<std::string> seen;  // what the report must say
  bool clockTiming = false;       // [Physics] Timing=clock in kalvex.cfg
  bool microsecondReads = false;  // rc:'s status reads, timed by the clock
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class KalvlogCheck : public testing::TestWithParam<CheckCase> {
 protected:
  WorkdirRun work;
  int master = -1;
  void TearDown() override {
    if (master >= 0) close(master);
  }
  std::string PortPath() {
    const std::string port = GetParam().port;
    if (port == "missing") return work.dir.file("ttyUSB7");
    if (port != "pty") return port;
    std::string slave;
    master = OpenPseudoTerminal(&slave);
    EXPECT_GE(master, 0);
    return slave;
  }
  std::string Listing() const {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(work.dir.path()))
      names += entry.path().filename().string() + " " +
               std::to_string(std::filesystem::file_size(entry.path())) + "\n";
    return names;
  }
};

TEST_P(KalvlogCheck, ReportsTheVerdictAndTheCause) {
  const CheckCase& c = GetParam();
  if (!c.keepSettings) std::remove(work.dir.file("kalvex.cfg").c_str());
  if (c.clockTiming) TimeByTheClock(work.dir.file("kalvex.cfg"));
  const std::string before = Listing();
  ProcessPlan plan;
  plan.program = KALVLOG_PROGRAM;
  plan.args = {"--check"};
  plan.workDir = work.dir.path();
  plan.env = {"PAL_COM1=" + PortPath()};
  plan.unsetEnv = {"PAL_BATTERY", "CGAGRAPH", "PAL_SNAPSHOT"};
  ProcessRun r = RunProcess(plan);
  EXPECT_EQ(r.exitStatus, c.exitStatus) << r.out << r.err;
  for (const std::string& text : c.seen)
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  if (c.microsecondReads) {
    // An rc: read costs its microsecond and the stamps around it, a few
    // hundredths; a stretch of reads that starts just after a stall
    // catches up one read, a few hundredths under. A time taken over a
    // stall or a sleep, or divided by a wrong count, falls outside.
    const double read = NumberAfter(r.out, "status read: ");
    EXPECT_GE(read, 0.95) << r.out;
    EXPECT_LT(read, 1.1) << r.out;
  }
  const bool answers = r.out.find("verdict:     the sensor answers as a sensor should\n") !=
                       std::string::npos;
  EXPECT_EQ(answers, c.exitStatus == 0) << r.out;
  EXPECT_EQ(Listing(), before);  // no data file, journal or anything else
}

const std::string Count = SimulatedCountAt20();

INSTANTIATE_TEST_SUITE_P(
    Ports, KalvlogCheck,
    testing::Values(
        CheckCase{"sim20", "sim:20", true, 0,
                  {"timing:      count", "device:      opened", "discharge:   DSR low after DTR went low",
                   "charge:      DSR rose after " + Count + " status reads",
                   "counts " + Count + " / " + Count + " / " + Count + " (min / median / max)",
                   "steady", "temperature: 20.0 C from kalvex.cfg's m and b"}},
        CheckCase{"sim20Clock", "sim:20", true, 0,
                  {"timing:      clock", "charge:      DSR rose 1060.0 us after DTR",
                   "status read: 1.000 us each", "charges:     15 timed, 0 not trusted",
                   "charges of 1060.0 / 1060.0 / 1060.0 us (min / median / max)",
                   "temperature: 20.0 C from kalvex.cfg's m and b and the median time"},
                  true},
        CheckCase{"rc20Clock", "rc:20", true, 0,
                  {"timing:      clock", " us each, measured in the charge", "K apart at the stored m",
                   "temperature: 20.0 C from kalvex.cfg's m and b and the median time"},
                  true, true},
        CheckCase{"rc20Count", "rc:20", true, 0,
                  {"timing:      count", "us per count here; for Timing=clock use b + ln(",
                   "temperature: 2"}},
        CheckCase{"noneClock", "sim:none", true, 3,
                  {"DSR never rose in 5 s", "5 of 5 in a row got no answer"}, true},
        CheckCase{"uncalibrated", "sim:20", false, 0,
                  {"no calibration yet", "kalvcal(1) and calibration mode"}},
        CheckCase{"none", "sim:none", true, 3,
                  {"DSR never rose in 9999 status reads", "DTR -> network -> DSR and the ground",
                   "5 of 5 in a row got no answer"}},
        CheckCase{"stuck", "sim:stuck", true, 3,
                  {"DSR stays high with DTR low", "tied to a driven line",
                   "DSR was high at the first status read"}},
        CheckCase{"missing", "missing", true, 3, {"ttyUSB7: no such device", "likely fix:"}},
        CheckCase{"devnull", "/dev/null", true, 3,
                  {"device:      /dev/null: not a serial port", "likely fix: name a serial device",
                   "verdict:     no sensor to check"}},
        CheckCase{"pty", "pty", true, 3,
                  {": no modem lines", "needs a serial port with DTR and DSR"}}));

}  // namespace
