// The reading's outputs besides the data file, through real processes of
// kalvlog and kalvex: the journal, the metrics file, and what a failed
// output does to the others and to the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/workdir_run.h"

namespace {

// The journal's first line; each later line gives these six fields for one reading.
const char Header[] = "time,name,celsius,kelvin,fahrenheit,status\n";
// Matches a whole-second UTC time stamp ending in Z.
const std::string Stamp = R"([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z)";

class Outputs : public ::testing::Test {
 protected:
  WorkdirRun work;
  ProcessRun log(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return work.run(KALVLOG_PROGRAM, "", env, args);
  }
  std::string file(const std::string& name) { return ReadFileBytes(work.dir.file(name)); }
  // Appends to the copied settings, with CR LF line ends, a [Journal] section whose File= names
  // the journal.
  void addJournalSection(const std::string& fileName) {
    WriteFileBytes(work.dir.file("kalvex.cfg"),
                   file("kalvex.cfg") + "\r\n[Journal]\r\nFile=" + fileName + "\r\n");
  }
  // Names in the folder other than the working folder's own files and `expected`.
  std::vector<std::string> strayFiles(const std::vector<std::string>& expected) {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(work.dir.path())) {
      std::string name = entry.path().filename().string();
      // A name present in the sample folder counts as the folder's own even if the copy's contents
      // changed.
      if (FileExists(std::string(KALVEX_WORKDIR_SOURCE) + "/" + name)) continue;
      if (std::find(expected.begin(), expected.end(), name) == expected.end())
        stray.push_back(name);
    }
    return stray;
  }
};

TEST_F(Outputs, JournalHasAHeaderThenALinePerReadingFaultsIncluded) {
  ASSERT_EQ(log({"--journal", "j.csv", "--name", "lab", "-d", "sim:25"}).exitStatus, 0);
  // The second run has no sensor and ends with 3, yet its fault line is journaled with empty
  // temperature fields.
  ASSERT_EQ(log({"--journal", "j.csv", "--name", "lab"}, {"PAL_COM1=sim:none"}).exitStatus, 3);
  EXPECT_TRUE(std::regex_match(
      file("j.csv"), std::regex(std::string(Header) + Stamp + ",lab,24\\.99,298\\.14,76\\.98,ok\n" +
                                Stamp + ",lab,,,,fault\n")))
      << file("j.csv");
  // Only the good reading reached the data file.
  EXPECT_EQ(file("temperat.dat"), "25.0 \r\n");
}

TEST_F(Outputs, JournalFromTheSettingsAndTheOptionOverIt) {
  addJournalSection("cfg.csv");
  ASSERT_EQ(log({"--name", "a"}).exitStatus, 0);
  // --journal replaces the File= of the settings for this run: cfg.csv gets only run a and
  // option.csv only run b.
  ASSERT_EQ(log({"--journal", "option.csv", "--name", "b"}).exitStatus, 0);
  EXPECT_TRUE(
      std::regex_match(file("cfg.csv"), std::regex(std::string(Header) + Stamp + ",a,.*,ok\n")))
      << file("cfg.csv");
  EXPECT_TRUE(
      std::regex_match(file("option.csv"), std::regex(std::string(Header) + Stamp + ",b,.*,ok\n")))
      << file("option.csv");
  // Both runs still appended to the data file.
  EXPECT_EQ(file("temperat.dat"), "20.0 \r\n20.0 \r\n");
}

// Runs that start together on a missing journal: the header once, on top,
// every line whole, and no temporary file left.
TEST_F(Outputs, RunsStartedTogetherShareOneHeader) {
  // Each round uses a new journal name, so all four children start on a journal that does not
  // exist.
  constexpr int Rounds = 25, AtOnce = 4;
  for (int round = 0; round < Rounds; ++round) {
    std::string name = "j" + std::to_string(round) + ".csv";
    std::vector<pid_t> children;
    for (int k = 0; k < AtOnce; ++k) {
      pid_t pid = fork();
      // The child leaves with _exit, skipping the atexit handlers of the parent's test run, and
      // passes kalvlog's status on.
      if (pid == 0) _exit(log({"--journal", name, "--name", "n"}).exitStatus);
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      // A child killed by a signal or ending nonzero stops the test.
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string line = Stamp + ",n,19\\.98,293\\.13,67\\.96,ok\n";
    // The header exactly once, then four whole lines; 19.98 °C is 293.13 K and 19.98 × 1.8 + 32 =
    // 67.964, printed 67.96 °F.
    EXPECT_TRUE(std::regex_match(file(name), std::regex(std::string(Header) + "(" + line + "){4}")))
        << file(name);
  }
  // Every name not in the sample folder: 25 journals plus temperat.dat make 26, so a leftover
  // temporary file would raise the count.
  EXPECT_EQ(strayFiles({}).size(),
            static_cast<size_t>(Rounds) + 1);  // the journals and temperat.dat
}

TEST_F(Outputs, KalvexJournalsEachTemperatureReading) {
  addJournalSection("k.csv");
  work.setSetting("Number", "3");
  work.setSetting("Delay", "0");
  work.setSetting("ExecuteGnuplot", "0");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nF4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The name column is left open, since no Name= is set here.
  std::string line = Stamp + ",[A-Za-z0-9_-]+,19\\.98,293\\.13,67\\.96,ok\n";
  EXPECT_TRUE(
      std::regex_match(file("k.csv"), std::regex(std::string(Header) + "(" + line + "){4}")))
      << file("k.csv");
  // Four journal lines against three numbered data lines: the journal takes one more reading than
  // the series writes.
  EXPECT_EQ(file("temperat.dat"), "1 20.0 \r\n2 20.0 \r\n3 20.0 \r\n");
}

TEST_F(Outputs, KalvexJournalsNoCalibrationTimes) {
  addJournalSection("k.csv");
  work.setSetting("ShowTime", "1");
  ASSERT_EQ(work.run(KALVEX_PROGRAM, "F3\nF10\n").exitStatus, 0);
  // With ShowTime=1 the F3 run makes no journal file at all.
  EXPECT_FALSE(FileExists(work.dir.file("k.csv")));
}

TEST_F(Outputs, KalvexNamesAJournalItCannotWrite) {
  addJournalSection("no-such-dir/k.csv");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nF3\nF10\n");
  EXPECT_EQ(r.exitStatus, 0);
  // The exit status stays 0 and the whole of stderr is this one line, with the path as written and
  // the system's reason.
  EXPECT_EQ(r.err,
            "kalvex: cannot write the journal no-such-dir/k.csv: No such file or directory\n");
}

TEST_F(Outputs, MetricsFileIsReplacedWholeWithModeSixFourFour) {
  // Contents that must not survive the run.
  WriteFileBytes(work.dir.file("m.prom"), "old\n");
  ASSERT_EQ(log({"--textfile", "m.prom", "--name", "lab"}).exitStatus, 0);
  std::string metrics = file("m.prom");
  EXPECT_NE(metrics.find("\nkalvex_temperature_celsius{sensor=\"lab\"} 19.98\n"), std::string::npos)
      << metrics;
  EXPECT_NE(metrics.find("\nkalvex_sensor_up{sensor=\"lab\"} 1\n"), std::string::npos);
  EXPECT_TRUE(std::regex_search(
      metrics,
      std::regex("\nkalvex_last_reading_timestamp_seconds\\{sensor=\"lab\"\\} [0-9]{10}\n")));
  EXPECT_EQ(metrics.find("old"), std::string::npos);
  struct stat status {};
  ASSERT_EQ(stat(work.dir.file("m.prom").c_str(), &status), 0);
  // The mask drops the file type bits, so only the permission bits are compared.
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  // No temporary file is left beside m.prom; temperat.dat is the only other new name.
  EXPECT_EQ(strayFiles({"m.prom"}), std::vector<std::string>{"temperat.dat"});
}

// promtool is the judge of the format, for a reading and for a fault.
TEST_F(Outputs, PromtoolAcceptsTheMetrics) {
  for (const char* device : {"sim:20", "sim:none"}) {
    // The status is not checked, since the sim:none run ends with 3.
    log({"--textfile", "m.prom", "-d", device});
    ProcessPlan plan;
    plan.program = "/usr/bin/promtool";
    plan.args = {"check", "metrics"};
    // promtool check metrics reads the metrics from stdin.
    plan.input = file("m.prom");
    ProcessRun check = RunProcess(plan);
    EXPECT_EQ(check.exitStatus, 0) << device << "\n" << check.out << check.err << plan.input;
  }
  // These checks see the file from the sim:none run: no temperature sample, but sensor_up still
  // there.
  EXPECT_EQ(file("m.prom").find("kalvex_temperature_celsius"), std::string::npos);
  EXPECT_NE(file("m.prom").find("kalvex_sensor_up{sensor="), std::string::npos);
}

// A failed output costs no other output; the worst failure sets the status.
struct FailureCase {
  const char* name;
  std::string device;
  std::string dataFile;
  int status;
  // Whether temperat.dat gets the reading's line.
  bool lineWritten;
};

class OutputFailure : public Outputs, public ::testing::WithParamInterface<FailureCase> {};

// The metrics file always fails, being in a missing folder, and its message names the working
// folder. Whatever else fails, stdout has one line and the journal its header plus one line.
// DataFileToo fails both files and ends with 4, not 5; the sensor fault ends with 3 and writes no
// data line.
TEST_P(OutputFailure, EveryOtherOutputIsWritten) {
  const FailureCase& c = GetParam();
  work.setSetting("Filename", c.dataFile);
  ProcessRun r =
      log({"--textfile", "no-such-dir/m.prom", "--journal", "j.csv", "--print", "-d", c.device});
  EXPECT_EQ(r.exitStatus, c.status) << r.err;
  EXPECT_NE(
      r.err.find(
          "kalvlog: cannot write the metrics file no-such-dir/m.prom in " + work.dir.path() +
          ": No such file or directory\n"),
      std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  const std::string journal = file("j.csv");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 2) << journal;
  EXPECT_EQ(file("temperat.dat"), c.lineWritten ? "20.0 \r\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, OutputFailure,
    ::testing::Values(FailureCase{"OutputOnly", "sim:20", "temperat.dat", 5, true},
                      FailureCase{"DataFileToo", "sim:20", "no-such-dir/t.dat", 4, false},
                      FailureCase{"SensorFault", "sim:none", "temperat.dat", 3, false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
