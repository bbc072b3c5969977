// The dialog in a real headless process: keys from the script, the result
// and values on standard output, the screen left behind as a PBM.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_process.h"

namespace {

// The probe is run headless with the script as standard input and the temp dir as work dir, so
// "snap" files land beside the snapshot. The final snapshot goes to after.pbm, or to
// background.pbm when arguments are given, and PAL_COM1 and PAL_BATTERY are unset.
ProcessRun RunProbe(const TempDir& dir, const std::string& script,
                    const std::vector<std::string>& args = {}) {
  ProcessPlan plan;
  plan.program = DIALOG_PROBE_PATH;
  plan.args = args;
  plan.env = {"CGAGRAPH=headless", "PAL_SNAPSHOT=" + dir.file(args.empty() ? "after.pbm" : "background.pbm")};
  plan.unsetEnv = {"PAL_COM1", "PAL_BATTERY"};
  plan.input = script;
  plan.workDir = dir.path();
  return RunProcess(plan);
}

TEST(DialogProbe, AcceptedValuesAndTheScreenBeneathGivenBack) {
  TempDir dir;
  ProcessRun background = RunProbe(dir, "", {"background"});
  ASSERT_EQ(background.exitStatus, 0) << background.err;
  // Shift-Tab, End and "0" make the number 100. Two Downs reach the file field, where three
  // Backspaces and "csv" give temp.csv. Tab, Down to open, then two more Downs and Enter choose
  // the third unit. Tab, Tab and Space check the calibration box, then Tab and Enter press OK,
  // giving 6.
  ProcessRun run = RunProbe(dir,
                            "Shift-Tab\nEnd\ntype 0\nsnap typed.pbm\nDown\nDown\nEnd\n"
                            "Backspace\nBackspace\nBackspace\ntype csv\nTab\nDown\nDown\n"
                            "snap list.pbm\nDown\nEnter\nTab\nTab\nSpace\nTab\nEnter\n");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out,
            "result 6\nnumber 100\ndelay 5\nfile temp.csv\ndimension \xF8" "F\n"
            "gnuplot 1\ncalibration 1\n");
  EXPECT_EQ(run.err, "");

  std::string before = ReadFileBytes(dir.file("background.pbm"));
  std::string typed = ReadFileBytes(dir.file("typed.pbm"));
  std::string list = ReadFileBytes(dir.file("list.pbm"));
  // An 11-byte header plus 640 one-bit pixels per row, 80 bytes, for 200 rows.
  ASSERT_EQ(before.size(), 11u + 640 / 8 * 200);
  EXPECT_EQ(typed.size(), before.size());
  EXPECT_NE(typed, before);
  EXPECT_NE(list, typed);
  EXPECT_EQ(ReadFileBytes(dir.file("after.pbm")), before);
}

TEST(DialogProbe, EscCancelsAndF9Cancels) {
  TempDir dir;
  ProcessRun esc = RunProbe(dir, "type 7\nEsc\nEsc\n");
  EXPECT_EQ(esc.out.substr(0, 10), "result -2\n");
  EXPECT_NE(esc.out.find("delay 5\n"), std::string::npos) << esc.out;
  ProcessRun f9 = RunProbe(dir, "Tab\ntype x\nF9\n");
  EXPECT_EQ(f9.out.substr(0, 10), "result -2\n");
  EXPECT_NE(f9.out.find("file temp.datx\n"), std::string::npos) << f9.out;
}

TEST(DialogProbe, ScriptEndingInsideTheDialogEndsQuietly) {
  TempDir dir;
  // The script ends while the dialog runs, and the process exits with status 0 without printing
  // any values.
  ProcessRun run = RunProbe(dir, "type 12\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "");
}

}  // namespace
