// The programs' command lines as real processes: help and version touch nothing,
// a bad argument ends with 2, -C and -d, the printed reading, and the rule
// that an output option keeps the screen away from a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/workdir_run.h"

namespace {

// Each test gets its own WorkdirRun; run() starts kalvlog there with empty stdin, so it never gets
// a key, and with the given extra environment entries and arguments.
class KalvlogOptions : public ::testing::Test {
 protected:
  WorkdirRun work;
  ProcessRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return work.run(KALVLOG_PROGRAM, "", env, args);
  }
};

struct QuietCase {
  const char* program;  // its path; its name is the file name
  std::vector<std::string> args;
  // The expected exit status: 0 for help and version, 2 for every refusal.
  int status;
  std::string outStart;  // what stdout starts with
};

class ProgramAnswersWithoutWork : public ::testing::TestWithParam<QuietCase> {
 protected:
  WorkdirRun work;
};

// Help, version and every refusal: no screen (no snapshot), no reading (the
// sensor would fail), no dialogue (kalvcal would ask), no file made.
TEST_P(ProgramAnswersWithoutWork, TouchesNothing) {
  const QuietCase& c = GetParam();
  // The prefix a refusal message must start with, e.g. "kalvcal: " for the file name of
  // KALVCAL_PROGRAM.
  const std::string name = std::filesystem::path(c.program).filename().string();
  // Taken before the run and compared after it, so any file a program makes, the snapshot
  // included, fails the test.
  std::string before = FolderListing(work.dir.path());
  // Every case gets the same input and environment: a sensor that cannot answer and a snapshot
  // file name, so a program that went on to work would show it in its status, its output or the
  // folder.
  ProcessRun r = work.run(c.program, "F3\nC\n20\n5000\n40\n2500\n",
                          {"PAL_COM1=sim:none", "PAL_SNAPSHOT=snap.pbm"}, c.args);
  EXPECT_EQ(r.exitStatus, c.status) << r.err;
  // A prefix test: with an empty outStart no characters are compared and it always passes, so
  // refusals rest on the checks below.
  EXPECT_EQ(r.out.compare(0, c.outStart.size(), c.outStart), 0) << r.out;
  if (c.status == 0) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.out, "");
    // Exactly one newline, so a refusal is told in a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.compare(0, name.size() + 2, name + ": "), 0) << r.err;
  }
  EXPECT_EQ(FolderListing(work.dir.path()), before);
}

// The "--print --help" case shows help still answered after another option. The --name cases are a
// slash, an empty name and 65 characters, one past the 64 the settings refusal allows; --journal
// has no value, --mqtt-cafile comes without --mqtt, the --mqtt URLs have a wrong scheme, a port
// above 65535 and no host, and each of the three programs refuses a bare word.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramAnswersWithoutWork,
    ::testing::Values(
        QuietCase{KALVLOG_PROGRAM, {"-h"}, 0, "Usage: kalvlog"},
        QuietCase{KALVLOG_PROGRAM, {"--help"}, 0, "Usage: kalvlog"},
        QuietCase{KALVLOG_PROGRAM, {"--print", "--help"}, 0, "Usage: kalvlog"},
        QuietCase{KALVLOG_PROGRAM, {"-V"}, 0, "kalvlog 1."},
        QuietCase{KALVLOG_PROGRAM, {"--version"}, 0, "kalvlog 1."},
        QuietCase{KALVLOG_PROGRAM, {"--bogus"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"reading"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--print=xml"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--name", "a/b"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--name", ""}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--name", std::string(65, 'n')}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--journal"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--mqtt", "http://127.0.0.1"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--mqtt", "mqtt://127.0.0.1:70000"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--mqtt", "mqtt://"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"--mqtt-cafile", "ca.pem"}, 2, ""},
        // A CA file asks for TLS; a plain URL would send credentials in clear.
        QuietCase{KALVLOG_PROGRAM, {"--mqtt", "mqtt://127.0.0.1", "--mqtt-cafile", "ca.pem"}, 2, ""},
        QuietCase{KALVLOG_PROGRAM, {"-C", "no-such-dir"}, 2, ""},
        QuietCase{KALVEX_PROGRAM, {"-h"}, 0, "Usage: kalvex"},
        QuietCase{KALVEX_PROGRAM, {"--version"}, 0, "kalvex 1."},
        QuietCase{KALVEX_PROGRAM, {"--bogus"}, 2, ""},
        QuietCase{KALVEX_PROGRAM, {"F3"}, 2, ""},
        QuietCase{KALVCAL_PROGRAM, {"--help"}, 0, "Usage: kalvcal"},
        QuietCase{KALVCAL_PROGRAM, {"-V"}, 0, "kalvcal 1."},
        QuietCase{KALVCAL_PROGRAM, {"-x"}, 2, ""},
        QuietCase{KALVCAL_PROGRAM, {"C"}, 2, ""}));

TEST_F(KalvlogOptions, WorksInTheFolderOfDashCWithTheDeviceOfDashD) {
  // kalvlog is started in this other folder, so temperat.dat turning up in work.dir and nothing
  // appearing here shows -C moved it.
  TempDir elsewhere;
  ProcessPlan plan;
  plan.program = KALVLOG_PROGRAM;
  plan.args = {"-C", work.dir.path(), "-d", "sim:25"};
  // PAL_COM1 names a sensor that fails, so the 25.0 can only come from -d sim:25.
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:none"};
  plan.workDir = elsewhere.path();
  ProcessRun r = RunProcess(plan);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "25.0 \r\n");
  EXPECT_EQ(FolderListing(elsewhere.path()), "");
}

TEST_F(KalvlogOptions, PrintsTheReadingAsTextOrJson) {
  // Read before the run to bound the printed time stamp below.
  std::time_t now = std::time(nullptr);
  ProcessRun text = run({"--print", "-d", "sim:25"});
  ASSERT_EQ(text.exitStatus, 0) << text.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      text.out, m, std::regex(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)Z 25\.0 \xC2\xB0C\n)")))
      << text.out;
  std::tm stamp{};
  stamp.tm_year = std::stoi(m[1]) - 1900;
  stamp.tm_mon = std::stoi(m[2]) - 1;
  stamp.tm_mday = std::stoi(m[3]);
  stamp.tm_hour = std::stoi(m[4]);
  stamp.tm_min = std::stoi(m[5]);
  stamp.tm_sec = std::stoi(m[6]);
  // timegm reads the stamp as UTC; it must lie within 60 s of now, so on a host at UTC+1 a
  // local-time stamp would be 3600 s off and fail.
  EXPECT_LE(std::abs(static_cast<long>(timegm(&stamp) - now)), 60L);  // UTC, not local time

  // JSON keeps two decimals where the text rounds to one: 24.99 °C gives 24.99 + 273.15 = 298.14 K
  // and 24.99 × 1.8 + 32 = 76.982, printed 76.98 °F.
  ProcessRun json = run({"--print=json", "--name", "lab-2", "-d", "sim:25"});
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  EXPECT_TRUE(std::regex_match(
      json.out, std::regex(R"(\{"time":"[0-9-]{10}T[0-9:]{8}Z","name":"lab-2","celsius":24\.99,)"
                           R"("kelvin":298\.14,"fahrenheit":76\.98,"status":"ok"\}\n)")))
      << json.out;
  // Both printing runs also appended their line to the data file.
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "25.0 \r\n25.0 \r\n");
}

TEST_F(KalvlogOptions, PrintsAFaultAndStillEndsWithThree) {
  ProcessRun text = run({"--print=text"}, {"PAL_COM1=sim:none"});
  EXPECT_EQ(text.exitStatus, 3);
  EXPECT_TRUE(std::regex_match(text.out, std::regex(R"([0-9-]{10}T[0-9:]{8}Z fault\n)")))
      << text.out;
  ProcessRun json = run({"--print=json", "--name", "x"}, {"PAL_COM1=sim:none"});
  EXPECT_EQ(json.exitStatus, 3);
  // The JSON fault keeps every field, with null for the three temperatures.
  EXPECT_NE(json.out.find(
                R"("name":"x","celsius":null,"kelvin":null,"fahrenheit":null,"status":"fault"})"),
            std::string::npos)
      << json.out;
  // A fault writes no data line.
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "");
}

// In a real terminal (a pty from script(1)) with CGAGRAPH unset, a plain run
// draws the screen there; with --print only the line reaches the terminal.
TEST_F(KalvlogOptions, AnOutputOptionKeepsTheScreenOutOfTheTerminal) {
  // script(1) gives the command a pty: -q drops its own messages, -e passes on the command's exit
  // status, -c runs the command line and /dev/null takes the typescript. args is joined with one
  // space, so it must need no shell quoting.
  auto inTerminal = [&](const std::string& args) {
    ProcessPlan plan;
    plan.program = "/usr/bin/script";
    plan.args = {"-qec", std::string(KALVLOG_PROGRAM) + " " + args, "/dev/null"};
    // LINES and COLUMNS set the terminal's size; PAL_COM1=sim:20 gives the 20.0 reading.
    plan.env = {"PAL_COM1=sim:20", "TERM=xterm", "LINES=60", "COLUMNS=330"};
    plan.unsetEnv = {"CGAGRAPH", "DISPLAY", "WAYLAND_DISPLAY", "PAL_SNAPSHOT"};
    plan.workDir = work.dir.path();
    return RunProcess(plan);
  };
  ProcessRun drawn = inTerminal("");
  ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
  // An escape byte in the pty's output is taken as the sign that the screen was drawn.
  EXPECT_NE(drawn.out.find('\x1b'), std::string::npos) << "the plain run drew nothing here";
  ProcessRun printed = inTerminal("--print");
  ASSERT_EQ(printed.exitStatus, 0) << printed.err;
  // The whole output must match one line, so no escape byte may appear; its \r\n comes from the
  // pty turning \n into \r\n.
  EXPECT_TRUE(
      std::regex_match(printed.out, std::regex(R"([0-9-]{10}T[0-9:]{8}Z 20\.0 \xC2\xB0C\r\n)")))
      << printed.out;
}

}  // namespace
