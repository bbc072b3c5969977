// The simulated network behind PAL_COM1=sim:...: it reads its temperature
// back through the sensor steps, and its lines behave like the real port's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/port/serial_port.h"
#include "charge_and_count.h"
#include "tests/support/scoped_environment.h"
#include "sensor/sensor.h"
#include "sensor/temperature_conversion.h"

namespace {
// The m and b handed to CelsiusFromNormalisedTime and MeasureTemperature for the simulated
// network.
const double SimulatedM = 3181.543;
const double SimulatedB = -2.335759;

// Turns a normalised-time reading back into its count: multiplying by -x undoes the division by
// -x, and rounding drops floating-point residue. The discharge first empties the network, so the
// charge starts from nothing.
double ReadingCount(double x) {
  DischargeSensor();
  return std::round(MeasureTemperature(SimulatedM, SimulatedB, ModeNormalisedTime) * -x);
}

class SimulatedNetwork : public testing::TestWithParam<double> {
 protected:
  ScopedEnvironment battery_{"PAL_BATTERY", nullptr};
};

TEST_P(SimulatedNetwork, ReadsItsTemperatureBackWithinOneCount) {
  double celsius = GetParam();
  std::string value = "sim:" + std::to_string(celsius);
  ScopedEnvironment port("PAL_COM1", value.c_str());
  // The supply factor at levels 300 and 281, which an unset PAL_BATTERY gives.
  double x = SupplyLogFactor(300, 281);
  double count = ReadingCount(x);
  // The count must lie strictly between 1 and 9999, so neither a DSR already high nor one never
  // seen passes as a reading.
  ASSERT_GT(count, 1.0);
  ASSERT_LT(count, 9999.0);

  DischargeSensor();
  // Starts true, so the check shows the measurement clears it.
  bool fault = true;
  double measured = MeasureTemperature(SimulatedM, SimulatedB, ModeCelsius, &fault);
  EXPECT_FALSE(fault);
  // DSR rises at the first read past the threshold: the true temperature lies
  // between the readings of this count and of one count less.
  double oneCountLess = CelsiusFromNormalisedTime(NormalisedTime(count - 1, x), SimulatedM, SimulatedB);
  // The 1e-9 margins absorb rounding when the measurement lands on the temperature itself.
  EXPECT_LE(measured, celsius + 1e-9);
  EXPECT_GT(oneCountLess, celsius - 1e-9);
}

// Covers cold to hot, so every count must stay inside the 1 to 9999 window at the default supply.
INSTANTIATE_TEST_SUITE_P(Celsius, SimulatedNetwork, testing::Values(-20.0, 0.0, 20.0, 50.0, 80.0));

// TearDown closes the port after each test, so a port left open by Open() or by a failed assertion
// does not reach the next test.
class SimulatedPort : public testing::Test {
 protected:
  ScopedEnvironment battery_{"PAL_BATTERY", nullptr};
  uint8_t receive_[1024] = {};
  uint8_t transmit_[1024] = {};
  // Only a positive result is an open port; RefusesParametersItCannotTake shows 0 or less for a
  // refusal.
  int Open() { return PortOpen('1', 2400, 'N', '8', '1', 1024, receive_, 1024, transmit_); }
  void TearDown() override { PortClose(); }
};

TEST_F(SimulatedPort, TwentyDegreesAtTheDefaultSupplyCountsTenSixtyOne) {
  ScopedEnvironment port("PAL_COM1", "sim:20");
  EXPECT_EQ(ChargeAndCount(), 1061.0);  // ceil(5000.0 * 0.2120181)
}

TEST_F(SimulatedPort, NothingAttachedIsAFault) {
  ScopedEnvironment port("PAL_COM1", "sim:none");
  // With nothing attached, DSR never rises and the count is the 90000000 that a missed DSR gives.
  EXPECT_EQ(ChargeAndCount(), 90000000.0);
  bool fault = false;
  MeasureTemperature(SimulatedM, SimulatedB, ModeCelsius, &fault);
  EXPECT_TRUE(fault);
}

TEST_F(SimulatedPort, StuckDsrCountsOneAtEveryReading) {
  ScopedEnvironment port("PAL_COM1", "sim:stuck");
  // Even after a discharge, a stuck DSR is high at the first poll.
  DischargeSensor();
  EXPECT_EQ(ChargeAndCount(), 1.0);
}

TEST_F(SimulatedPort, StaysChargedWhileDtrStaysHigh) {
  ScopedEnvironment port("PAL_COM1", "sim:20");
  EXPECT_EQ(ChargeAndCount(), 1061.0);
  EXPECT_EQ(ChargeAndCount(), 1.0);  // closed and opened again, DTR still high
  DischargeSensor();
  EXPECT_EQ(ChargeAndCount(), 1061.0);
}

TEST_F(SimulatedPort, SupplyChangesTheCountButNotTheTemperature) {
  ScopedEnvironment port("PAL_COM1", "sim:20");
  ScopedEnvironment lowBattery("PAL_BATTERY", "0,0");  // 3.14 V
  DischargeSensor();
  double count = ChargeAndCount();
  // Raws 0 and 0 give levels 157 and 157. The count follows the same ceil(5000 * factor) rule that
  // gives 1061 at the default levels.
  EXPECT_EQ(count, std::ceil(5000.0 * -SupplyLogFactor(157, 157)));
  DischargeSensor();
  EXPECT_NEAR(MeasureTemperature(SimulatedM, SimulatedB, ModeCelsius), 20.0, 0.1);
}

TEST_F(SimulatedPort, ChangeFlagComesWithTheFirstReadThatSeesDsr) {
  ScopedEnvironment port("PAL_COM1", "sim:80");
  ASSERT_GT(Open(), 0);
  EXPECT_EQ(PortSetModemLine(ModemLineDtr, 1), 0);
  int status = 0, reads = 0;
  // Polls up to 9999 times until DSR shows; every read before that must be exactly 0, without the
  // change flag.
  while (!(status & ModemStatusDsr) && reads < 9999) {
    status = PortModemStatus();
    ++reads;
    if (!(status & ModemStatusDsr)) {
      EXPECT_EQ(status, 0);
    }
  }
  EXPECT_EQ(status, ModemStatusDsr | ModemStatusDeltaDsr);
  // The change flag comes only with the first read that sees DSR; later reads show DSR alone.
  EXPECT_EQ(PortModemStatus(), ModemStatusDsr);
  EXPECT_EQ(PortModemStatus(), ModemStatusDsr);
}

TEST_F(SimulatedPort, DroppingDtrDischargesAtOnce) {
  ScopedEnvironment port("PAL_COM1", "sim:80");
  ASSERT_GT(Open(), 0);
  PortSetModemLine(ModemLineDtr, 1);
  // Spins until DSR shows, with no limit on the reads.
  while (!(PortModemStatus() & ModemStatusDsr)) {
  }
  PortSetModemLine(ModemLineDtr, 0);
  // The next read after DTR drops already has DSR low and carries the change flag once; the read
  // after that shows nothing.
  EXPECT_EQ(PortModemStatus(), ModemStatusDeltaDsr);
  EXPECT_EQ(PortModemStatus(), 0);
}

TEST_F(SimulatedPort, ClosedPortRefusesLinesAndStatus) {
  ScopedEnvironment port("PAL_COM1", "sim:20");
  // Before any open, both calls return -1.
  EXPECT_EQ(PortSetModemLine(ModemLineDtr, 1), -1);
  EXPECT_EQ(PortModemStatus(), -1);
  ASSERT_GT(Open(), 0);
  PortClose();
  PortClose();  // a second close does nothing
  EXPECT_EQ(PortModemStatus(), -1);
}

TEST_F(SimulatedPort, RefusesParametersItCannotTake) {
  ScopedEnvironment port("PAL_COM1", "sim:20");
  // Each call changes one argument from Open(): port '2', parity 'X', a receive size of 1000, a
  // null receive buffer. Each is refused and leaves no port open for the status read.
  EXPECT_LE(PortOpen('2', 2400, 'N', '8', '1', 1024, receive_, 1024, transmit_), 0);
  EXPECT_LE(PortOpen('1', 2400, 'X', '8', '1', 1024, receive_, 1024, transmit_), 0);
  EXPECT_LE(PortOpen('1', 2400, 'N', '8', '1', 1000, receive_, 1024, transmit_), 0);
  EXPECT_LE(PortOpen('1', 2400, 'N', '8', '1', 1024, nullptr, 1024, transmit_), 0);
  EXPECT_EQ(PortModemStatus(), -1);
}

// sim:T+S and sim:T-S: each reading (a discharge, then DTR raised) reads
// S degrees further than the one before; the first reads T.
struct SlopeCase {
  // The PAL_COM1 value to set.
  const char* value;
  // The temperatures its first four readings must give.
  double readings[4];
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.value; }

class SimulatedSlope : public testing::TestWithParam<SlopeCase> {
 protected:
  ScopedEnvironment battery_{"PAL_BATTERY", nullptr};
};

TEST_P(SimulatedSlope, EachReadingMovesByTheStep) {
  ScopedEnvironment port("PAL_COM1", GetParam().value);
  for (double expected : GetParam().readings) {
    // A discharge followed by a charge is what moves a sloped network on by its step, as
    // ChargingAgainWithoutADischargeIsNoNewReading shows.
    DischargeSensor();
    bool fault = true;
    const double measured = MeasureTemperature(SimulatedM, SimulatedB, ModeCelsius, &fault);
    DischargeSensor();
    EXPECT_FALSE(fault);
    // A count is a whole number of reads: below the true value by less
    // than one count's worth, a few hundredths of a degree here.
    EXPECT_LE(measured, expected + 1e-9);
    EXPECT_GT(measured, expected - 0.05);
  }
}

// Neither sim:21.5 with no step nor sim:30+0 moves. The sign of the step sets the direction, so
// sim:20-2 falls by 2 a reading.
INSTANTIATE_TEST_SUITE_P(Values, SimulatedSlope,
                         testing::Values(SlopeCase{"sim:18+0.5", {18.0, 18.5, 19.0, 19.5}},
                                         SlopeCase{"sim:20-2", {20.0, 18.0, 16.0, 14.0}},
                                         SlopeCase{"sim:-5.5+1", {-5.5, -4.5, -3.5, -2.5}},
                                         SlopeCase{"sim:21.5", {21.5, 21.5, 21.5, 21.5}},
                                         SlopeCase{"sim:30+0", {30.0, 30.0, 30.0, 30.0}}));

TEST_F(SimulatedPort, ChargingAgainWithoutADischargeIsNoNewReading) {
  ScopedEnvironment port("PAL_COM1", "sim:20+10");
  DischargeSensor();
  // The first charge reads 20 degrees, so its count is 1061, as in
  // TwentyDegreesAtTheDefaultSupplyCountsTenSixtyOne.
  EXPECT_EQ(ChargeAndCount(), 1061.0);
  EXPECT_EQ(ChargeAndCount(), 1.0);  // DTR stayed high: still charged
  // Only this discharge moves the network on to 30 degrees, and a warmer network counts fewer
  // reads.
  DischargeSensor();
  EXPECT_LT(ChargeAndCount(), 1061.0);  // the second reading, at 30 degrees
}

// An unusable sim: value gives a port that does not open. As with a scripted port that fails to
// open, the cycle counts 1 and marks a fault.
TEST_F(SimulatedPort, UnusableVariableGivesAPortThatDoesNotOpen) {
  ScopedEnvironment port("PAL_COM1", "sim:abc");
  EXPECT_EQ(Open(), 0);
  bool fault = false;
  EXPECT_EQ(ChargeAndCount(), 1.0);
  MeasureTemperature(SimulatedM, SimulatedB, ModeCelsius, &fault);
  EXPECT_TRUE(fault);
}
}  // namespace
