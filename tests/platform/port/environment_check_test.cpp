// The start-up checks of PAL_COM1 and PAL_BATTERY: a usable value passes
// quietly, any other gives one line naming the variable and the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/port/environment_check.h"
#include "tests/support/scoped_environment.h"

namespace {
// A variable, a value for it, and whether the check must accept that value.
struct VariableCase {
  const char* name;
  const char* value;
  bool usable;
};

// Names each case by its variable and value in gtest's output, so a failing case shows which
// setting was tried.
void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.name << "=\"" << c.value << "\""; }

class EnvironmentCheck : public testing::TestWithParam<VariableCase> {
 protected:
  // Runs after the test body, whose ScopedEnvironment has already put the variable back, so the
  // port is chosen again from the restored value.
  void TearDown() override { ChoosePortFromVariable(); }
};

TEST_P(EnvironmentCheck, AcceptsUsableValuesAndNamesTheOthers) {
  const VariableCase& c = GetParam();
  ScopedEnvironment variable(c.name, c.value);
  testing::internal::CaptureStderr();
  // Only PAL_COM1 goes to the serial-port check; every other name in the table is PAL_BATTERY.
  bool usable = std::string(c.name) == "PAL_COM1" ? CheckSerialPortVariable() : CheckBatteryVariable();
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(usable, c.usable);
  if (c.usable) {
    EXPECT_EQ(message, "");
  } else {
    // A refusal must be exactly one line, ended by its newline.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(message.back(), '\n');
    // rfind from position 0 returns 0 only when "NAME=value: " begins the message.
    EXPECT_EQ(message.rfind(std::string(c.name) + "=" + c.value + ": ", 0), 0u) << message;
  }
}

// For PAL_COM1, sim: takes a number, which may be signed and may be followed by one signed step
// (sim:18+0.5, sim:+5-.5), or takes none or stuck. A step that is empty, doubled, repeated or not
// a number fails, and so does -300, a step after none, or an empty value. A value without sim:,
// such as /dev/ttyS7, passes. PAL_BATTERY needs exactly two comma-separated numbers with no space:
// 0 and 65535 pass, while 70000 and -1 do not.
INSTANTIATE_TEST_SUITE_P(
    Values, EnvironmentCheck,
    testing::Values(VariableCase{"PAL_COM1", "sim:abc", false}, VariableCase{"PAL_COM1", "sim:", false},
                    VariableCase{"PAL_COM1", "sim:20x", false}, VariableCase{"PAL_COM1", "sim:1e3", false},
                    VariableCase{"PAL_COM1", "sim:-300", false}, VariableCase{"PAL_COM1", "", false},
                    VariableCase{"PAL_COM1", "sim:-5.5", true}, VariableCase{"PAL_COM1", "sim:20", true},
                    VariableCase{"PAL_COM1", "sim:none", true}, VariableCase{"PAL_COM1", "sim:stuck", true},
                    VariableCase{"PAL_COM1", "/dev/ttyS7", true},
                    VariableCase{"PAL_COM1", "sim:18+0.5", true}, VariableCase{"PAL_COM1", "sim:18-2", true},
                    VariableCase{"PAL_COM1", "sim:-5.5+1", true}, VariableCase{"PAL_COM1", "sim:+5-.5", true},
                    VariableCase{"PAL_COM1", "sim:18+", false}, VariableCase{"PAL_COM1", "sim:18+-1", false},
                    VariableCase{"PAL_COM1", "sim:18++1", false}, VariableCase{"PAL_COM1", "sim:18+x", false},
                    VariableCase{"PAL_COM1", "sim:18+1+1", false}, VariableCase{"PAL_COM1", "sim:+1-", false},
                    VariableCase{"PAL_COM1", "sim:-300+1", false}, VariableCase{"PAL_COM1", "sim:none+1", false},
                    VariableCase{"PAL_BATTERY", "x", false}, VariableCase{"PAL_BATTERY", "1,2,3", false},
                    VariableCase{"PAL_BATTERY", "70000,1", false}, VariableCase{"PAL_BATTERY", "-1,5", false},
                    VariableCase{"PAL_BATTERY", "53", false}, VariableCase{"PAL_BATTERY", "53, 46", false},
                    VariableCase{"PAL_BATTERY", "", false}, VariableCase{"PAL_BATTERY", "53,46", true},
                    VariableCase{"PAL_BATTERY", "36,46", true}, VariableCase{"PAL_BATTERY", "0,65535", true}));

// Unset differs from empty: an empty value fails in the table above, while an unset one passes
// with no output.
TEST(EnvironmentCheckUnset, BothVariablesMayBeLeftOut) {
  ScopedEnvironment port("PAL_COM1", nullptr);
  ScopedEnvironment battery("PAL_BATTERY", nullptr);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(CheckSerialPortVariable());
  EXPECT_TRUE(CheckBatteryVariable());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
}  // namespace
