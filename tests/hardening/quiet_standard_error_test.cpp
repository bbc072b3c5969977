// Standard error is mailed by cron byte for byte: a junk key-script line is
// named in one short line, and a display that cannot be reached, when the
// program only tries it, adds nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/workdir_run.h"

namespace {

struct JunkLine {
  const char* name;
  std::string line;
  std::string quoted;  // as the message quotes it
};

class JunkKeyScriptLine : public ::testing::TestWithParam<JunkLine> {};

TEST_P(JunkKeyScriptLine, IsNamedInOneShortLine) {
  WorkdirRun work;
  const ProcessRun r = work.run(KALVEX_PROGRAM, GetParam().line + "\nF10\n");
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.err, "key script: line \"" + GetParam().quoted + "\" is no key, skipped\n");
}

const std::string Sixty(60, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, JunkKeyScriptLine,
    ::testing::Values(JunkLine{"Short", "F33", "F33"},
                      JunkLine{"SixtyBytes", Sixty, Sixty},
                      JunkLine{"TenMegabytes", std::string(10 << 20, 'x'), Sixty + "..."},
                      // Control bytes would break the line or move the cursor.
                      JunkLine{"ControlBytes", "a\x1b[2Jb\tc", "a?[2Jb?c"},
                      // Cut before a UTF-8 character that does not fit whole.
                      JunkLine{"Utf8AtTheCut", std::string(59, 'x') + "\xC3\xA9" "y", std::string(59, 'x') + "..."}),
    [](const ::testing::TestParamInfo<JunkLine>& c) { return std::string(c.param.name); });

// A display number no X server of this machine answers on.
std::string UnusedDisplay() {
  for (int number = 90; number < 200; ++number) {
    struct stat info;
    const std::string n = std::to_string(number);
    if (stat(("/tmp/.X11-unix/X" + n).c_str(), &info) != 0 && stat(("/tmp/.X" + n + "-lock").c_str(), &info) != 0)
      return ":" + n;
  }
  return "";
}

TEST(UnreachableDisplay, AddsNothingToStandardError) {
  const std::string display = UnusedDisplay();
  ASSERT_FALSE(display.empty());
  for (const char* program : {KALVEX_PROGRAM, KALVLOG_PROGRAM}) {
    SCOPED_TRACE(program);
    WorkdirRun work;
    ProcessPlan plan;
    plan.program = program;
    plan.workDir = work.dir.path();
    plan.input = "F3\nF10\n";
    // SDL's tries leave libdbus's own allocations behind, as in the window
    // tests; sanitizer builds must not count them.
    plan.env = {"DISPLAY=" + display, "PAL_COM1=sim:20", "ASAN_OPTIONS=detect_leaks=0"};
    plan.unsetEnv = {"CGAGRAPH", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "PAL_SNAPSHOT", "PAL_BATTERY"};
    const ProcessRun r = RunProcess(plan);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
