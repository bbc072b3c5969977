// The plot hand-off with data file names chosen to break it, and a
// thermo.gnu that cannot be written. gnuplot must read the data file and run
// nothing the name holds; a script not written whole is never run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/hardening/full_storage.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

struct NameCase {
  const char* label;
  // Set as the Filename setting, so the series writes its data under this name.
  const char* fileName;
  const char* script;  // thermo.gnu as it must be, byte for byte
};

// As the working folder's own batch file feeds the script: on stdin; the
// plot goes to text, with gnuplot's complaints.
const char* const TextPlotBatch =
    "grep -v '^wait' thermo.gnu | tr -d '\\r' |"
    " gnuplot -e 'set terminal dumb' - >plot.txt 2>&1\n";

// Reads the text plot that TextPlotBatch writes to plot.txt, complaints included. There must be no
// "Cannot find" or "No data" complaint, and there must be a dashed frame border from the dumb
// terminal.
void ExpectAPlotOfTheFile(const WorkdirRun& work) {
  const std::string plot = ReadFileBytes(work.dir.file("plot.txt"));
  EXPECT_EQ(plot.find("Cannot find"), std::string::npos) << plot;
  EXPECT_EQ(plot.find("No data"), std::string::npos) << plot;
  EXPECT_NE(plot.find("+-----"), std::string::npos) << plot;
}

class PlotScriptName : public ::testing::TestWithParam<NameCase> {};

// A three-reading series plotted by the real gnuplot on its text terminal.
TEST_P(PlotScriptName, GnuplotReadsTheFileAndRunsNothing) {
  if (!FileExists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
  WorkdirRun work;
  work.setSetting("Number", "3");
  work.setSetting("Delay", "0");
  work.setSetting("Filename", GetParam().fileName);
  WriteFileBytes(work.dir.file("gnuplot.bat"), TextPlotBatch);
  ProcessRun r = work.run(KALVEX_PROGRAM, "F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // Three numbered readings of 20.0, each ended by CR LF, show the odd name was used as a plain
  // file name.
  ASSERT_EQ(ReadFileBytes(work.dir.file(GetParam().fileName)), "1 20.0 \r\n2 20.0 \r\n3 20.0 \r\n");
  EXPECT_EQ(ReadFileBytes(work.dir.file("thermo.gnu")), GetParam().script);
  ExpectAPlotOfTheFile(work);
  // X and OUT are what the touch and the redirection inside the names would create, so their
  // absence shows nothing in the name was run.
  EXPECT_FALSE(FileExists(work.dir.file("X")));
  EXPECT_FALSE(FileExists(work.dir.file("OUT")));
}

// The expected scripts show the quoting. temperat.dat and a"b.dat stay in double quotes, the
// second with its quote escaped by a backslash. The other names go in single quotes behind ./,
// with a single quote doubled, as in it''s.
INSTANTIATE_TEST_SUITE_P(
    Names, PlotScriptName,
    ::testing::Values(
        NameCase{"Designed", "temperat.dat", "plot \"temperat.dat\" w l \r\nwait"},
        NameCase{"PipeToAShell", "<id >OUT; echo 1 2",
                 "plot './<id >OUT; echo 1 2' w l \r\nwait"},
        NameCase{"Backticks", "a`touch X`.dat", "plot 'a`touch X`.dat' w l \r\nwait"},
        NameCase{"BackticksAndQuote", "it's`touch X`", "plot 'it''s`touch X`' w l \r\nwait"},
        NameCase{"ScriptLines", "-", "plot './-' w l \r\nwait"},
        NameCase{"DataBlock", "$a", "plot './$a' w l \r\nwait"},
        NameCase{"DoubleQuote", "a\"b.dat", "plot \"a\\\"b.dat\" w l \r\nwait"}),
    [](const ::testing::TestParamInfo<NameCase>& c) { return std::string(c.param.label); });

// The name typed into the settings dialog's 20 characters.
TEST(PlotScriptDialogName, APipeTypedInTheDialogRunsNothing) {
  if (!FileExists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
  WorkdirRun work;
  work.setSetting("Number", "3");
  work.setSetting("Delay", "0");
  WriteFileBytes(work.dir.file("gnuplot.bat"), TextPlotBatch);
  std::string erase;
  // Twelve Backspaces clear the default temperat.dat, which is twelve characters long, before the
  // new name is typed.
  for (int i = 0; i < 12; ++i) erase += "Backspace\n";
  ProcessRun r = work.run(KALVEX_PROGRAM, "F7\nTab\n" + erase + "type <id>X\nF10\nF4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The name must reach kalvex.cfg as typed, ended by CR LF, before the series runs with it.
  ASSERT_NE(ReadFileBytes(work.dir.file("kalvex.cfg")).find("\nFilename=<id>X\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(work.dir.file("<id>X")), "1 20.0 \r\n2 20.0 \r\n3 20.0 \r\n");
  EXPECT_EQ(ReadFileBytes(work.dir.file("thermo.gnu")), "plot './<id>X' w l \r\nwait");
  ExpectAPlotOfTheFile(work);
  EXPECT_FALSE(FileExists(work.dir.file("X")));
}

// Four ways a new write of thermo.gnu is refused; each case's reason is the system error text that
// fault gives.
enum class ScriptFault { ReadOnly, Immutable, SizeLimit, FullTmpfs };

struct ScriptFaultCase {
  const char* label;
  ScriptFault fault;
  const char* reason;  // as the notice gives it
};

class PlotScriptFault : public ::testing::TestWithParam<ScriptFaultCase> {
 protected:
  WorkdirRun work;
  std::string folder;  // where kalvex runs
  std::unique_ptr<SmallTmpfs> storage;
  // The script already in place, which must stay byte for byte and never be run.
  const std::string stale = "plot \"old.dat\" w l \r\nwait";

  // Clears the immutable flag so the work directory can be removed afterwards.
  ~PlotScriptFault() override { Chattr("-i"); }

  bool Chattr(const char* change) const {
    ProcessPlan plan;
    plan.program = "/usr/bin/chattr";
    plan.args = {change, folder + "/thermo.gnu"};
    // An empty folder means Prepare never ran, and chattr is then not called at all.
    return !folder.empty() && RunProcess(plan).exitStatus == 0;
  }

  // Prepares the fault; false where it cannot be had here.
  bool Prepare() {
    folder = work.dir.path();
    if (GetParam().fault == ScriptFault::FullTmpfs) {
      // The tmpfs is mounted inside the work directory, and kalvex runs there with a copy of
      // kalvex.cfg so the settings still apply.
      storage = std::make_unique<SmallTmpfs>(work.dir.file("full"));
      if (!storage->mounted()) return false;
      folder = work.dir.file("full");
      WriteFileBytes(folder + "/kalvex.cfg", ReadFileBytes(work.dir.file("kalvex.cfg")));
    }
    WriteFileBytes(folder + "/thermo.gnu", stale);
    // gnuplot.bat only touches ran in the work directory, so any run of it leaves a file the test
    // can look for.
    WriteFileBytes(folder + "/gnuplot.bat", "touch " + work.dir.file("ran") + "\n");
    switch (GetParam().fault) {
      case ScriptFault::ReadOnly: return chmod((folder + "/thermo.gnu").c_str(), 0444) == 0;
      case ScriptFault::Immutable: return Chattr("+i");
      case ScriptFault::SizeLimit: return true;
      // Filled after thermo.gnu is written, so the stale script sits on the tmpfs and only new
      // bytes find no room.
      case ScriptFault::FullTmpfs: storage->fill(); return true;
    }
    return false;
  }
};

TEST_P(PlotScriptFault, StaleScriptIsNotRunAndTheUserIsTold) {
  // The series writes no data file, so only thermo.gnu meets the fault.
  work.setSetting("Number", "2");
  work.setSetting("Delay", "0");
  work.setSetting("WriteToFile", "0");
  if (!Prepare()) GTEST_SKIP() << "this fault cannot be made here";
  const bool limited = GetParam().fault == ScriptFault::SizeLimit;
  ProcessPlan plan;
  plan.program = KALVEX_PROGRAM;
  plan.workDir = folder;
  // Under the size limit the snapshot cannot be written either.
  plan.input = limited ? "F4\nF10\n" : "F4\nsnap " + work.dir.file("shot.pbm") + "\nF10\n";
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY"};
  // A 20-byte limit makes the new script's write fail with File too large, as the expected script
  // is longer than 20 bytes.
  plan.fileSizeLimit = limited ? 20 : -1;
  ProcessRun r = RunProcess(plan);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_FALSE(FileExists(work.dir.file("ran"))) << "gnuplot.bat ran";
  EXPECT_EQ(ReadFileBytes(folder + "/thermo.gnu"), stale);
  EXPECT_NE(r.err.find(std::string("thermo.gnu: cannot be written: ") + GetParam().reason +
                       "; gnuplot.bat not run\n"),
            std::string::npos)
      << r.err;
  // No snapshot was asked for under the size limit, so only standard error is judged there.
  if (limited) return;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("shot.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "plot script not written"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlotScriptFault,
    ::testing::Values(
        ScriptFaultCase{"ReadOnly", ScriptFault::ReadOnly, "Permission denied"},
        ScriptFaultCase{"Immutable", ScriptFault::Immutable, "Operation not permitted"},
        ScriptFaultCase{"SizeLimit", ScriptFault::SizeLimit, "File too large"},
        ScriptFaultCase{"FullTmpfs", ScriptFault::FullTmpfs, "No space left on device"}),
    [](const ::testing::TestParamInfo<ScriptFaultCase>& c) { return std::string(c.param.label); });

}  // namespace
