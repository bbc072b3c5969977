// The timing cycle against the scripted port: what the steps do to the
// port's lines and how they count.
#include <gtest/gtest.h>

#include "tests/support/port_scripted.h"
#include "charge_and_count.h"
#include "tests/support/scoped_environment.h"
#include "sensor/sensor.h"

namespace {
// A dsrHighFromPoll of 0 stands for a DSR that the scripted port never raises.
const long Never = 0;

class SensorCycle : public testing::Test {
 protected:
  ScopedEnvironment battery_{"PAL_BATTERY", nullptr};  // levels 300 and 281
  // Goes back to the port chosen from PAL_COM1, so a scripted port set up by one test does not
  // carry into the next.
  void TearDown() override { UsePortOfVariable(); }
};

// The poll at which scripted DSR first reads high, the count ChargeAndCount must return, and the
// polls the port must have seen.
struct PollCase {
  long dsrHighFromPoll;
  double count;
  long polls;
};

class ChargeAndCountPolls : public SensorCycle, public testing::WithParamInterface<PollCase> {};

TEST_P(ChargeAndCountPolls, CountsThePollThatFirstSawDsr) {
  UseScriptedPort({true, GetParam().dsrHighFromPoll});
  EXPECT_EQ(ChargeAndCount(), GetParam().count);
  EXPECT_EQ(ScriptedPortState().polls, GetParam().polls);
  EXPECT_TRUE(ScriptedPortState().dtrHigh);
  EXPECT_FALSE(ScriptedPortState().open);
}

// DSR at poll 9999 still counts 9999, the last poll taken. A DSR never seen also stops after 9999
// polls but returns 90000000 in place of the poll total.
INSTANTIATE_TEST_SUITE_P(DsrAt, ChargeAndCountPolls,
                         testing::Values(PollCase{1, 1.0, 1}, PollCase{1234, 1234.0, 1234},
                                         PollCase{9999, 9999.0, 9999},
                                         PollCase{Never, 90000000.0, 9999}));

// Charging leaves DTR high and the port closed. The discharge opens the port a second time, drops
// DTR without reading status, and RTS stays low.
TEST_F(SensorCycle, DischargeDrivesDtrLowWithoutPollingAndClosesThePort) {
  UseScriptedPort({true, 1});
  ChargeAndCount();
  ASSERT_TRUE(ScriptedPortState().dtrHigh);
  DischargeSensor();
  EXPECT_FALSE(ScriptedPortState().dtrHigh);
  EXPECT_FALSE(ScriptedPortState().open);
  EXPECT_EQ(ScriptedPortState().opens, 2);
  EXPECT_EQ(ScriptedPortState().polls, 0);
  EXPECT_FALSE(ScriptedPortState().rtsHigh);
}

TEST_F(SensorCycle, DischargeWaitRunsTwoThousandFiveHundredPasses) {
  // Two additions per pass from 1.0: the counter ends at 1 + 2 * 2500.
  EXPECT_EQ(RunDischargeWait(), 5001.0);
}

// A port that fails to open sees no poll and never gets DTR, yet the count is 1.
// MeasureTemperature still returns a number, and only the fault flag sets it apart.
TEST_F(SensorCycle, PortThatDoesNotOpenCountsOneAfterOnePollAndIsAFault) {
  UseScriptedPort({false, Never});
  EXPECT_EQ(ChargeAndCount(), 1.0);
  EXPECT_EQ(ScriptedPortState().polls, 0);
  EXPECT_FALSE(ScriptedPortState().dtrHigh);
  bool fault = false;
  double t = MeasureTemperature(4000, -6, ModeNormalisedTime, &fault);
  EXPECT_TRUE(fault);
  EXPECT_NEAR(t, 1.0 / 0.2120181, 1e-4);  // the designed number all the same
}

struct FaultCase {
  long dsrHighFromPoll;
  bool fault;
};

class SensorFaultMark : public SensorCycle, public testing::WithParamInterface<FaultCase> {};

TEST_P(SensorFaultMark, MarksADsrThatNeverRoseOrWasHighAtOnce) {
  UseScriptedPort({true, GetParam().dsrHighFromPoll});
  // The flag starts opposite to the expected value, so the test shows MeasureTemperature both
  // setting and clearing it.
  bool fault = !GetParam().fault;
  MeasureTemperature(4000, -6, ModeCelsius, &fault);
  EXPECT_EQ(fault, GetParam().fault);
}

// DSR high at the first poll means it was already high before the charge. From the second poll up
// to 9999, the reading is good.
INSTANTIATE_TEST_SUITE_P(DsrAt, SensorFaultMark,
                         testing::Values(FaultCase{1, true}, FaultCase{2, false}, FaultCase{1000, false},
                                         FaultCase{9999, false}, FaultCase{Never, true}));

// Normalised time is the count divided by 0.2120181 at levels 300 and 281, so the 90000000 of a
// missed DSR gives about 424492136.
TEST_F(SensorCycle, NeverSeenDsrGivesTheLongTimeItStandsFor) {
  UseScriptedPort({true, Never});
  EXPECT_NEAR(MeasureTemperature(4000, -6, ModeNormalisedTime), 424492136.0, 0.5);
}

// Normalised-time mode ignores m and b, even zero or huge ones: a count of 1000 divided by
// 0.2120181 gives 4716.579 each time.
TEST_F(SensorCycle, CalibrationModeReturnsTheTimeWhateverMAndB) {
  const double mb[][2] = {{4000, -6}, {0, 0}, {-1e9, 1e9}, {3181.543, -2.335759}};
  for (const auto& constants : mb) {
    // A new scripted port on each pass, so each measurement again finds DSR at poll 1000.
    UseScriptedPort({true, 1000});
    EXPECT_NEAR(MeasureTemperature(constants[0], constants[1], ModeNormalisedTime), 4716.579, 5e-4);
  }
}

TEST_F(SensorCycle, TemperatureFromTheCountAndTheBatteryLevels) {
  UseScriptedPort({true, 1000});
  EXPECT_NEAR(MeasureTemperature(4000, -6, ModeCelsius), 3.497, 5e-4);
}

TEST_F(SensorCycle, BatteryChannelsEnterOnlyAsTheirSum) {
  double results[2];
  const char* swapped[] = {"53,46", "46,53"};
  for (int i = 0; i < 2; ++i) {
    ScopedEnvironment battery("PAL_BATTERY", swapped[i]);
    UseScriptedPort({true, 1000});
    results[i] = MeasureTemperature(4000, -6, ModeCelsius);
  }
  // Exact equality is asked, not nearness: with the sum unchanged, nothing else in the result may
  // differ.
  EXPECT_EQ(results[0], results[1]);
}
}  // namespace
