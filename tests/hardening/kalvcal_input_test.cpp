// kalvcal fed what its own dialogue tests leave out: input far longer than
// any number, and nothing but blank lines.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_process.h"

namespace {

struct InputCase {
  const char* name;
  std::string input;
  // Compared with the whole of standard error, so nothing else may be printed.
  const char* err;
};

class KalvcalInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(KalvcalInput, EndsWithTheMessage) {
  ProcessPlan plan;
  plan.program = KALVCAL_PROGRAM;
  plan.input = GetParam().input;
  ProcessRun r = RunProcess(plan);
  EXPECT_EQ(r.exitStatus, 3);
  EXPECT_EQ(r.err, GetParam().err);
}

// Each input is about a million bytes: a number of a million nines, a fraction with a million
// zeros before its 1, and a million newlines. Each must end with exit status 3 and exactly one
// message line.
INSTANTIATE_TEST_SUITE_P(
    Inputs, KalvcalInput,
    ::testing::Values(
        InputCase{"MillionDigitNumber", "C " + std::string(1000000, '9') + " 5000 40 2500\n",
                  "kalvcal: Temperature #1 is out of range\n"},
        InputCase{"MillionDigitFraction", "C 20 0." + std::string(1000000, '0') + "1 40 2500\n",
                  "kalvcal: Time #1 is out of range\n"},
        InputCase{"OnlyBlankLines", std::string(1000000, '\n'),
                  "kalvcal: Temperature #1 is not a number\n"}),
    [](const ::testing::TestParamInfo<InputCase>& c) { return std::string(c.param.name); });

}  // namespace
