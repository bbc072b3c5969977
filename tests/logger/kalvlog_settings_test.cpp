// kalvlog set up in [Logger] of kalvex.cfg, and the words for what cannot
// work: each refusal and setup error with its status, its message and no
// file made; which device and name win; kalvex reading the same keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

// Appends lines (CR LF) to the copied kalvex.cfg.
void AppendSettings(const WorkdirRun& work, const std::string& lines) {
  // A leading CR LF starts the appended lines on a line of their own whether or not the file ended
  // with one.
  std::string text = ReadFileBytes(work.dir.file("kalvex.cfg")) + "\r\n";
  // Each \n of lines becomes \r\n; other characters pass as they are.
  for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteFileBytes(work.dir.file("kalvex.cfg"), text);
}

// What becomes of the copied kalvex.cfg: kept, deleted, or with m given an empty value.
enum class Cfg { Kept, Removed, WithoutM };

struct RefusalCase {
  const char* name;
  Cfg cfg;
  std::string settings;  // appended to kalvex.cfg
  std::vector<std::string> args;
  int status;
  std::string message;  // the whole of stderr, "{DIR}" standing for the folder
};

// gtest prints a case through this, showing only its name.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class KalvlogRefuses : public ::testing::TestWithParam<RefusalCase> {
 protected:
  WorkdirRun work;
};

// Nothing is measured, shown or written: stdout is empty and the folder
// holds what it held.
TEST_P(KalvlogRefuses, WithItsStatusAndWords) {
  const RefusalCase& c = GetParam();
  if (c.cfg == Cfg::Removed) std::remove(work.dir.file("kalvex.cfg").c_str());
  if (c.cfg == Cfg::WithoutM) work.setSetting("m", "");
  if (!c.settings.empty()) AppendSettings(work, c.settings);
  // Taken after the setup, so only what the run itself makes would differ.
  const std::string before = FolderListing(work.dir.path());
  // A drawn screen would leave snap.pbm in the folder.
  ProcessRun r = work.run(KALVLOG_PROGRAM, "", {"PAL_SNAPSHOT=snap.pbm"}, c.args);
  EXPECT_EQ(r.exitStatus, c.status) << r.err;
  // The installed sample folder differs between a package and a build.
  const std::string told =
      std::regex_replace(r.err, std::regex("folder /[^ ]*/kalvex/workdir "), "folder {SAMPLE} ");
  // The expected message with {DIR} replaced by this test's folder, compared with the whole of
  // stderr.
  EXPECT_EQ(told, std::regex_replace(c.message, std::regex("\\{DIR\\}"), work.dir.path()));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(FolderListing(work.dir.path()), before);
}

// Errors from options end by pointing at --help, while errors from settings name the file, section
// and line; bad input gives 2, and a missing kalvex.cfg or calibration gives 6 and ends with
// "nothing logged". ExpireAfter takes whole seconds, so 10m is refused; the CA-file case uses an
// mqtts URL and a file missing from the folder.
INSTANTIATE_TEST_SUITE_P(
    Words, KalvlogRefuses,
    ::testing::Values(
        RefusalCase{"RepeatedMqtt",
                    Cfg::Kept,
                    "",
                    {"--mqtt", "mqtt://a", "--mqtt", "mqtt://b"},
                    2,
                    "kalvlog: given more than once: --mqtt (kalvlog --help lists the options)\n"},
        RefusalCase{"RepeatedPrint",
                    Cfg::Kept,
                    "",
                    {"--print", "--print=json"},
                    2,
                    "kalvlog: given more than once: --print (kalvlog --help lists the options)\n"},
        RefusalCase{"MetricsFileNotProm",
                    Cfg::Kept,
                    "",
                    {"--textfile", "kalvex.txt"},
                    2,
                    "kalvlog: node_exporter reads only files whose names end in .prom: "
                    "kalvex.txt (kalvlog --help lists the options)\n"},
        RefusalCase{"MetricsKeyNotProm",
                    Cfg::Kept,
                    "[Logger]\nTextfile=kalvex.txt\n",
                    {},
                    2,
                    "kalvlog: kalvex.cfg [Logger] Textfile=kalvex.txt: node_exporter reads only "
                    "files whose names end in .prom\n"},
        RefusalCase{"UrlKey",
                    Cfg::Kept,
                    "[Logger]\nMqtt=http://broker\n",
                    {},
                    2,
                    "kalvlog: kalvex.cfg [Logger] Mqtt=http://broker: not mqtt://HOST[:PORT] or "
                    "mqtts://HOST[:PORT]\n"},
        RefusalCase{"NameKey",
                    Cfg::Kept,
                    "[Logger]\nName=a b\n",
                    {"--print"},
                    2,
                    "kalvlog: kalvex.cfg [Logger] Name=a b: a name is 1 to 64 letters, digits, _ "
                    "or -\n"},
        RefusalCase{"ExpiryKey",
                    Cfg::Kept,
                    "[Logger]\nMqtt=mqtt://a\nExpireAfter=10m\n",
                    {},
                    2,
                    "kalvlog: kalvex.cfg [Logger] ExpireAfter=10m: whole seconds, 0 for never\n"},
        RefusalCase{"TopicBaseWildcard",
                    Cfg::Kept,
                    "",
                    {"--mqtt-topic-base", "home/#"},
                    2,
                    "kalvlog: topic levels of letters, digits, _, - and . split by single /: "
                    "home/# (kalvlog --help lists the options)\n"},
        RefusalCase{"MissingCaFile",
                    Cfg::Kept,
                    "",
                    {"--mqtt", "mqtts://127.0.0.1:1", "--mqtt-cafile", "tls/ca.crt"},
                    2,
                    "kalvlog: cannot read the CA file tls/ca.crt in {DIR}: No such file or "
                    "directory\n"},
        RefusalCase{"NoKalvexCfg",
                    Cfg::Removed,
                    "",
                    {"--print", "--journal", "j.csv"},
                    6,
                    "kalvlog: no kalvex.cfg in {DIR}: copy the sample working folder {SAMPLE} "
                    "there and set m and b of [Physics] from a calibration (kalvcal(1)); "
                    "nothing logged\n"},
        RefusalCase{"NoCalibration",
                    Cfg::WithoutM,
                    "",
                    {"--textfile", "m.prom"},
                    6,
                    "kalvlog: kalvex.cfg in {DIR} has no calibration: m and b of [Physics] are "
                    "missing (kalvcal(1) finds them); nothing logged\n"}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

// --check needs no calibration and no kalvex.cfg.
TEST(KalvlogCheck, GoesOnWithoutKalvexCfg) {
  WorkdirRun work;
  std::remove(work.dir.file("kalvex.cfg").c_str());
  ProcessRun r = work.run(KALVLOG_PROGRAM, "", {}, {"--check"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  // The check reports the missing calibration on stdout and still ends with 0.
  EXPECT_NE(r.out.find("no calibration yet"), std::string::npos) << r.out;
}

// -d wins over PAL_COM1, which wins over Device=; --name over Name=.
struct DeviceCase {
  const char* name;
  std::vector<std::string> args;
  std::string palCom1;  // "" for unset
  std::string reading;  // the printed name and Celsius value
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class WhichSensor : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(WhichSensor, TheCommandLineWinsOverTheFile) {
  const DeviceCase& c = GetParam();
  WorkdirRun work;
  // The file names sim:23 and cellar, so each case shows which source won.
  AppendSettings(work, "[Logger]\nDevice=sim:23\nName=cellar\n");
  std::vector<std::string> args = c.args;
  // JSON output carries both the name and the Celsius value.
  args.push_back("--print=json");
  ProcessPlan plan;
  plan.program = KALVLOG_PROGRAM;
  plan.args = args;
  plan.workDir = work.dir.path();
  plan.env = {"CGAGRAPH=headless"};
  // With PAL_COM1 unset, Device= has no rival from the environment; PAL_SNAPSHOT is unset too.
  if (c.palCom1.empty())
    plan.unsetEnv = {"PAL_COM1", "PAL_SNAPSHOT"};
  else
    plan.env.push_back("PAL_COM1=" + c.palCom1);
  ProcessRun r = RunProcess(plan);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find(c.reading), std::string::npos) << r.out;
}

// sim:23 reads as 22.99 °C, sim:24 as 24.00 and sim:25 as 24.99, so each value tells the device
// apart: PAL_COM1 beats Device=, -d beats PAL_COM1, and --name replaces cellar.
INSTANTIATE_TEST_SUITE_P(
    Precedence, WhichSensor,
    ::testing::Values(DeviceCase{"FileAlone", {}, "", "\"name\":\"cellar\",\"celsius\":22.99"},
                      DeviceCase{"PalCom1", {}, "sim:24", "\"celsius\":24.00"},
                      DeviceCase{"DashD", {"-d", "sim:25"}, "sim:24", "\"celsius\":24.99"},
                      DeviceCase{"DashName", {"--name", "lab"}, "", "\"name\":\"lab\","}),
    [](const ::testing::TestParamInfo<DeviceCase>& c) { return std::string(c.param.name); });

// kalvex measures the sensor that [Logger] names and journals under its
// name; a Device= that does not open is told as a port that does not open.
TEST(KalvexLoggerKeys, MeasureTheNamedSensor) {
  WorkdirRun work;
  AppendSettings(work, "[Logger]\nDevice=sim:23\nName=cellar\n[Journal]\nFile=j.csv\n");
  ProcessPlan plan;
  plan.program = KALVEX_PROGRAM;
  plan.workDir = work.dir.path();
  plan.input = "F3\nF10\n";
  plan.env = {"CGAGRAPH=headless"};
  plan.unsetEnv = {"PAL_COM1", "PAL_SNAPSHOT"};
  ProcessRun r = RunProcess(plan);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // Both the device and the name come from [Logger]: 22.99 is what sim:23 reads.
  EXPECT_NE(ReadFileBytes(work.dir.file("j.csv")).find(",cellar,22.99,"), std::string::npos)
      << ReadFileBytes(work.dir.file("j.csv"));

  // Device= now names a path in the folder that does not exist.
  work.setSetting("Device", work.dir.file("no-such-tty"));
  // PAL_SNAPSHOT is unset, so the fault.pbm read below can only come from the snap line of the
  // input.
  plan.input = "F3\nsnap fault.pbm\nF10\n";
  r = RunProcess(plan);
  // The device that cannot open does not fail kalvex, which still ends with 0.
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.err.find(work.dir.file("no-such-tty") + ": no such device"), std::string::npos)
      << r.err;
  // The failed reading is journaled as a fault with empty temperatures under the name cellar.
  EXPECT_NE(ReadFileBytes(work.dir.file("j.csv")).find(",cellar,,,,fault\n"), std::string::npos);
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("fault.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "sensor not answering"));
}

}  // namespace
