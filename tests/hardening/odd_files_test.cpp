// kalvex.cfg and the data file as something other than a plain file: a
// named pipe (with or without a partner), a device, a file of runaway size.
// Nothing may hang or take memory without end, and the user is told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

const char* const PipeRefused = "not a regular file (a named pipe, socket or device)";

enum class Target { Settings, Data };
enum class Kind { Fifo, FifoWithPartner, DevNull };

struct OddFileCase {
  const char* label;
  Target target;
  Kind kind;
  const char* program;
  int exitStatus;
  const char* message;  // on stderr; nullptr: none about the file
  const char* status;   // on kalvex's status line after the script; nullptr: not looked at
};

class OddFile : public ::testing::TestWithParam<OddFileCase> {
 protected:
  WorkdirRun work;
  int partner = -1;  // the other end of the pipe, held by the test

  ~OddFile() override {
    if (partner >= 0) close(partner);
  }

  // Makes the file; kalvex.cfg keeps its settings for the data file cases.
  void Make() {
    const OddFileCase& c = GetParam();
    std::string path = work.dir.file(c.target == Target::Settings ? "kalvex.cfg" : "temperat.dat");
    if (c.target == Target::Data && c.kind == Kind::DevNull) {
      work.setSetting("Filename", "/dev/null");
      return;
    }
    unlink(path.c_str());
    if (c.kind == Kind::DevNull) {
      ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
      return;
    }
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    if (c.kind == Kind::FifoWithPartner) {
      partner = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(partner, 0);
    }
  }
};

TEST_P(OddFile, RefusedWithAMessageAndNeverWaitedOn) {
  const OddFileCase& c = GetParam();
  work.setSetting("Number", "2");
  work.setSetting("Delay", "0");
  work.setSetting("ExecuteGnuplot", "0");
  Make();
  ProcessPlan plan;
  plan.program = c.program;
  plan.workDir = work.dir.path();
  plan.input = "F3\nF4\nsnap shot.pbm\nF10\n";
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY"};
  plan.timeoutSeconds = 15;
  ProcessRun r = RunProcess(plan);
  ASSERT_EQ(r.exitStatus, c.exitStatus) << r.err;
  if (c.message != nullptr)
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  else
    EXPECT_EQ(r.err.find(PipeRefused), std::string::npos) << r.err;
  if (c.status != nullptr) {
    Framebuffer screen{};
    ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("shot.pbm"), screen));
    EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, c.status));
  }
}

const std::string CfgRefused = std::string("kalvex.cfg: ") + PipeRefused + "; not read\n";
const std::string DataRefused =
    std::string("cannot write the data file temperat.dat: ") + PipeRefused + "\n";

INSTANTIATE_TEST_SUITE_P(
    Files, OddFile,
    ::testing::Values(
        // Without kalvex.cfg's m and b the logger has nothing to measure with: a
        // setup error (6), not a data-file one.
        OddFileCase{"SettingsPipeLogger", Target::Settings, Kind::Fifo, KALVLOG_PROGRAM, 6,
                    CfgRefused.c_str(), nullptr},
        OddFileCase{"SettingsPipeWithWriterLogger", Target::Settings, Kind::FifoWithPartner,
                    KALVLOG_PROGRAM, 6, CfgRefused.c_str(), nullptr},
        OddFileCase{"SettingsPipeKalvex", Target::Settings, Kind::Fifo, KALVEX_PROGRAM, 0,
                    CfgRefused.c_str(), nullptr},
        OddFileCase{"DataPipeLogger", Target::Data, Kind::Fifo, KALVLOG_PROGRAM, 4,
                    DataRefused.c_str(), nullptr},
        OddFileCase{"DataPipeWithReaderLogger", Target::Data, Kind::FifoWithPartner,
                    KALVLOG_PROGRAM, 4, DataRefused.c_str(), nullptr},
        OddFileCase{"DataPipeSeries", Target::Data, Kind::Fifo, KALVEX_PROGRAM, 0,
                    DataRefused.c_str(), "data file not written"},
        OddFileCase{"DataPipeWithReaderSeries", Target::Data, Kind::FifoWithPartner,
                    KALVEX_PROGRAM, 0, DataRefused.c_str(), "data file not written"},
        // A device where a user means one: taken as it is.
        OddFileCase{"DataDevNullLogger", Target::Data, Kind::DevNull, KALVLOG_PROGRAM, 0,
                    nullptr, nullptr},
        OddFileCase{"DataDevNullSeries", Target::Data, Kind::DevNull, KALVEX_PROGRAM, 0, nullptr,
                    nullptr},
        OddFileCase{"SettingsDevNullLogger", Target::Settings, Kind::DevNull, KALVLOG_PROGRAM, 6,
                    "has no calibration", nullptr}),
    [](const ::testing::TestParamInfo<OddFileCase>& c) { return std::string(c.param.label); });

// Settings files of runaway size, and one just at the limit. The settings at
// its start still count; the rest is not read, and memory stays small.
enum class Runaway { BlankLines, KeyLines, DevZero, ExactlyOneMiB };

struct RunawayCase {
  const char* label;
  Runaway kind;
  bool cut;  // read only in part: told, and a logger line still written where settings came first
};

// Address space for the logger: a few times what it needs on the plain file,
// and far below what a store of a line per blank line took.
constexpr long AddressSpaceLimit = 150L << 20;

class RunawaySettings : public ::testing::TestWithParam<RunawayCase> {
 protected:
  WorkdirRun work;
  std::string cfgPath() const { return work.dir.file("kalvex.cfg"); }

  void Make() {
    std::string cfg = ReadFileBytes(cfgPath());
    switch (GetParam().kind) {
      case Runaway::BlankLines: cfg += std::string(50u << 20, '\n'); break;
      case Runaway::KeyLines:
        for (int i = 0; i < 400000; ++i) cfg += "a=\n";
        break;
      case Runaway::DevZero:
        unlink(cfgPath().c_str());
        ASSERT_EQ(symlink("/dev/zero", cfgPath().c_str()), 0);
        return;
      case Runaway::ExactlyOneMiB: cfg += std::string((1u << 20) - cfg.size(), '\n'); break;
    }
    WriteFileBytes(cfgPath(), cfg);
  }

  ProcessRun Run(const char* program, const std::string& script) const {
    ProcessPlan plan;
    plan.program = program;
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves terabytes of address space of its own.
    plan.program = "/usr/bin/prlimit";
    plan.args = {"--as=" + std::to_string(AddressSpaceLimit), program};
#endif
    plan.workDir = work.dir.path();
    plan.input = script;
    plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
    plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY"};
    plan.timeoutSeconds = 20;
    return RunProcess(plan);
  }
};

const char* const CutNotice =
    "kalvex.cfg: larger than 1 MiB; only its first 1 MiB is read, and settings are not saved\n";

TEST_P(RunawaySettings, LoggerReadsTheHeadWithinBoundedMemory) {
  Make();
  ProcessRun r = Run(KALVLOG_PROGRAM, "");
  const bool settingsFirst = GetParam().kind != Runaway::DevZero;
  // /dev/zero holds no m and b: a setup error.
  EXPECT_EQ(r.exitStatus, settingsFirst ? 0 : 6) << r.err;
  EXPECT_EQ(r.err.find(CutNotice) != std::string::npos, GetParam().cut) << r.err;
  if (settingsFirst) {
    EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "20.0 \r\n");
  }
}

TEST_P(RunawaySettings, KalvexDoesNotSaveWhatItReadOnlyInPart) {
  Make();
  const std::string before = GetParam().kind == Runaway::DevZero ? "" : ReadFileBytes(cfgPath());
  ProcessRun r = Run(KALVEX_PROGRAM, "F7\ntype 7\nF10\nsnap shot.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("shot.pbm"), screen));
  EXPECT_EQ(AreaShowsText(screen, 50, 170, FontMedium, "settings not saved"), GetParam().cut);
  if (GetParam().cut && GetParam().kind != Runaway::DevZero) {
    EXPECT_TRUE(ReadFileBytes(cfgPath()) == before) << "kalvex.cfg changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RunawaySettings,
    ::testing::Values(RunawayCase{"FiftyMegabytesOfBlankLines", Runaway::BlankLines, true},
                      RunawayCase{"KeyLinesBeyondTheLimit", Runaway::KeyLines, true},
                      RunawayCase{"DevZero", Runaway::DevZero, true},
                      RunawayCase{"ExactlyOneMiB", Runaway::ExactlyOneMiB, false}),
    [](const ::testing::TestParamInfo<RunawayCase>& c) { return std::string(c.param.label); });

}  // namespace
