// Platform variables set to nonsense: a one-line message naming the variable
// and exit 2, or for the display the palmtop's fatal error; nothing written.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/workdir_run.h"

namespace {

// name becomes the test-name suffix, and assignment is the only environment change made for the
// run.
struct VariableCase {
  const char* name;
  const char* assignment;  // NAME=VALUE
  int exitStatus;
  std::string message;  // the whole of standard error; "" for one line naming the assignment
};

// Runs a program with one bad assignment and checks that it stops at once, with the expected exit
// status and message and no files touched.
class BadEnvironment : public ::testing::TestWithParam<VariableCase> {
 protected:
  WorkdirRun work;
  void Check(const char* program) {
    // The settings bytes are read before the run, so any rewrite is caught afterwards, even one of
    // the same size.
    const std::string cfg = ReadFileBytes(work.dir.file("kalvex.cfg"));
    ProcessRun r = work.run(program, "F3\nF7\nF10\nF10\n", {GetParam().assignment});
    EXPECT_EQ(r.exitStatus, GetParam().exitStatus) << r.err;
    // A non-empty message must match stderr exactly. Otherwise stderr must begin with
    // "NAME=VALUE:" and be a single line.
    if (!GetParam().message.empty()) {
      EXPECT_EQ(r.err, GetParam().message);
    } else {
      // rfind from position 0 can only match at the start, so this is a prefix test.
      EXPECT_EQ(r.err.rfind(std::string(GetParam().assignment) + ":", 0), 0u) << r.err;
      // The first newline must be the last character: exactly one line, ended by a newline.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_EQ(ReadFileBytes(work.dir.file("kalvex.cfg")), cfg);
    EXPECT_FALSE(FileExists(work.dir.file("temperat.dat")));
  }
};

// The same cases are run against both programs.
TEST_P(BadEnvironment, KalvexEndsBeforeDoingAnything) { Check(KALVEX_PROGRAM); }
TEST_P(BadEnvironment, KalvlogEndsBeforeDoingAnything) { Check(KALVLOG_PROGRAM); }

// The design's line, then which service, why, and what CGAGRAPH takes.
std::string NotLoaded(const std::string& why) {
  // Builds the expected stderr for display failures: the fixed fatal line, then the reason and the
  // list of accepted services, each ending in a newline.
  return "Fatal error: Init failed - CGAGRAPH not loaded ?\n" + why +
         "; CGAGRAPH takes window, terminal or headless\n";
}

// Display cases expect exit 1 and exact text, and all others exit 2 with one line.
// DisplayUpperCase shows that the service word is matched case-sensitively.
INSTANTIATE_TEST_SUITE_P(
    Values, BadEnvironment,
    ::testing::Values(VariableCase{"PortWord", "PAL_COM1=sim:warm", 2, ""},
                      VariableCase{"PortEmpty", "PAL_COM1=", 2, ""},
                      VariableCase{"PortNoTemperature", "PAL_COM1=sim:", 2, ""},
                      VariableCase{"PortBelowAbsoluteZero", "PAL_COM1=sim:-300", 2, ""},
                      VariableCase{"PortExponent", "PAL_COM1=sim:1e5", 2, ""},
                      VariableCase{"BatteryWord", "PAL_BATTERY=full", 2, ""},
                      VariableCase{"BatteryEmpty", "PAL_BATTERY=", 2, ""},
                      VariableCase{"BatteryThreeValues", "PAL_BATTERY=1,2,3", 2, ""},
                      VariableCase{"BatteryTooLarge", "PAL_BATTERY=70000,1", 2, ""},
                      VariableCase{"BatteryNegative", "PAL_BATTERY=-1,5", 2, ""},
                      VariableCase{"DisplayWord", "CGAGRAPH=nonsense", 1,
                                   NotLoaded("CGAGRAPH=nonsense: no such display service")},
                      VariableCase{"DisplayEmpty", "CGAGRAPH=", 1,
                                   NotLoaded("CGAGRAPH=: no such display service")},
                      VariableCase{"DisplayUpperCase", "CGAGRAPH=HEADLESS", 1,
                                   NotLoaded("CGAGRAPH=HEADLESS: no such display service")},
                      VariableCase{"TerminalWithoutOne", "CGAGRAPH=terminal", 1,
                                   NotLoaded("CGAGRAPH=terminal: standard input and output are "
                                             "not both a terminal")},
                      VariableCase{"WindowWithoutDisplay", "CGAGRAPH=window", 1,
                                   NotLoaded("CGAGRAPH=window: no graphical display (DISPLAY "
                                             "and WAYLAND_DISPLAY are not set)")}),
    [](const ::testing::TestParamInfo<VariableCase>& c) { return std::string(c.param.name); });

}  // namespace
