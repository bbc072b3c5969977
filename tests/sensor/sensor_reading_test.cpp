// The reading step in both timings: the simulated networks read their
// temperature back, readings in a row do not creep, and a clock-timed
// charge whose start or edge was stalled is not trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/port/serial_port.h"
#include "tests/support/scoped_environment.h"
#include "sensor/sensor_reading.h"
#include "sensor/temperature_conversion.h"
#include "tests/support/port_scripted.h"

namespace {

double CelsiusOf(const SensorReading& reading) {
  return CelsiusFromNormalisedTime(reading.normalisedTime, SimulatedNetworkM, SimulatedNetworkB);
}

struct NetworkCase {
  const char* port;
  SensorTiming timing;
  double celsius;     // what the readings must give
  double tolerance;   // K, for each reading
  SensorFault fault;
};

void PrintTo(const NetworkCase& c, std::ostream* os) {
  *os << c.port << (c.timing == SensorTiming::Clock ? " clock" : " count");
}

class ReadingInARow : public testing::TestWithParam<NetworkCase> {
 protected:
  ScopedEnvironment battery_{"PAL_BATTERY", nullptr};
};

// Five readings right after each other, as a series with Delay 0 takes
// them: each reads the network's temperature, none starts from what the
// one before left. (Without a discharge long enough for the network to
// empty, the second reading on rc: starts charged and finds DSR high.)
TEST_P(ReadingInARow, ReadsTheTemperatureBackWithoutCreeping) {
  const NetworkCase& c = GetParam();
  ScopedEnvironment port("PAL_COM1", c.port);
  std::vector<double> readings;
  for (int i = 0; i < 5; ++i) {
    const SensorReading reading = TakeSensorReading(c.timing);
    ASSERT_EQ(reading.fault, c.fault) << i;
    if (c.fault != SensorFault::None) return;
    readings.push_back(CelsiusOf(reading));
  }
  std::vector<double> sorted = readings;
  std::sort(sorted.begin(), sorted.end());
  // A count under load loses polls to preemption: its median is judged.
  const double median = sorted[sorted.size() / 2];
  EXPECT_NEAR(median, c.celsius, c.tolerance);
  // Each clock-timed reading is trusted only with narrow brackets, but a
  // microsecond of a bracket is 0.025 K on rc:20's millisecond charge: on a
  // loaded machine one reading may stray by that much more than the median.
  if (c.timing == SensorTiming::Clock) {
    for (double celsius : readings) EXPECT_NEAR(celsius, c.celsius, 2 * c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, ReadingInARow,
    testing::Values(NetworkCase{"sim:20", SensorTiming::Count, 20.0, 0.05, SensorFault::None},
                    NetworkCase{"sim:20", SensorTiming::Clock, 20.0, 0.05, SensorFault::None},
                    NetworkCase{"sim:-20", SensorTiming::Clock, -20.0, 0.05, SensorFault::None},
                    NetworkCase{"rc:20", SensorTiming::Clock, 20.0, 0.05, SensorFault::None},
                    NetworkCase{"rc:-20", SensorTiming::Clock, -20.0, 0.05, SensorFault::None},
                    // Polls cost more than the microsecond each stands for:
                    // a count reads warm, as on a new machine.
                    NetworkCase{"rc:20", SensorTiming::Count, 21.0, 2.0, SensorFault::None},
                    NetworkCase{"sim:none", SensorTiming::Clock, 0, 0, SensorFault::DsrNeverRose},
                    NetworkCase{"sim:stuck", SensorTiming::Clock, 0, 0,
                                SensorFault::DsrAlreadyHigh},
                    NetworkCase{"sim:none", SensorTiming::Count, 0, 0, SensorFault::DsrNeverRose},
                    NetworkCase{"sim:stuck", SensorTiming::Count, 0, 0,
                                SensorFault::DsrAlreadyHigh}));

// sim:-20's charge is long enough that a clock-timed charge sleeps through
// most of it, on the counted clock as in real time.
TEST(ReadingOfSimulatedNetwork, ClockTimingShowsTheTemperatureExactly) {
  ScopedEnvironment battery("PAL_BATTERY", nullptr);
  for (const char* celsius : {"20.0", "-20.0"}) {
    ScopedEnvironment port("PAL_COM1", (std::string("sim:") + celsius).c_str());
    UsePortOfVariable();
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.1f", CelsiusOf(TakeSensorReading(SensorTiming::Clock)));
    EXPECT_STREQ(shown, celsius);
  }
  UsePortOfVariable();
}

TEST(ReadingOfAPortThatDoesNotOpen, IsThatFaultInBothTimings) {
  for (SensorTiming timing : {SensorTiming::Count, SensorTiming::Clock}) {
    UseScriptedPort({false, 0});
    EXPECT_EQ(TakeSensorReading(timing).fault, SensorFault::PortNotOpened);
  }
  UsePortOfVariable();
}

struct StallCase {
  const char* name;
  double startStall, edgeStall;
  long stalledCharges;
  int untrusted;
  SensorFault fault;
  double pollingStall = 0;
  double cold = 0;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class StalledCharges : public testing::TestWithParam<StallCase> {
 protected:
  ScopedEnvironment battery_{"PAL_BATTERY", nullptr};
  void TearDown() override { UsePortOfVariable(); }
};

// A charge of 1000 polls on the scripted clock (one microsecond a read):
// stalls at its start or edge make it untrusted; the reading takes the
// trusted ones' time, or after ChargeTries says the machine is too busy.
// A stall while polling neither untrusts a charge nor lengthens the time
// of a read, which would widen the bound an edge is trusted within; nor
// does a port gone cold while the reading slept between charges.
TEST_P(StalledCharges, AreNotTrustedAndTooManyAreAFault) {
  const StallCase& c = GetParam();
  ScriptedPortPlan plan;
  plan.dsrHighFromPoll = 1000;
  plan.startStallMicroseconds = c.startStall;
  plan.pollingStallMicroseconds = c.pollingStall;
  plan.edgeStallMicroseconds = c.edgeStall;
  plan.stalledCharges = c.stalledCharges;
  plan.coldMicroseconds = c.cold;
  UseScriptedPort(plan);
  const SensorReading reading = TakeSensorReading(SensorTiming::Clock);
  EXPECT_EQ(reading.fault, c.fault);
  EXPECT_EQ(reading.untrustedCharges, c.untrusted);
  EXPECT_EQ(reading.readMicroseconds, 1.0);
  if (c.fault == SensorFault::None) {
    EXPECT_EQ(reading.charges, TrustedChargesWanted + c.untrusted);
    // The edge lies between the start of the 999th read (low) and the end
    // of the 1000th (high); a trusted stall widens a bracket by its length
    // at most.
    const double widened = c.untrusted == 0 ? c.startStall + c.edgeStall : 0.0;
    EXPECT_NEAR(reading.chargeMicroseconds, 999.0, widened);
  } else {
    EXPECT_EQ(reading.charges, ChargeTries);
    EXPECT_STREQ(SensorFaultText(reading.fault), "the machine is too busy to time the sensor");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, StalledCharges,
    testing::Values(StallCase{"none", 0, 0, 0, 0, SensorFault::None},
                    StallCase{"within four reads", 3, 1, 1000, 0, SensorFault::None},
                    StallCase{"start", 50, 0, 2, 2, SensorFault::None},
                    StallCase{"edge", 0, 50, 4, 4, SensorFault::None},
                    StallCase{"while polling", 0, 0, 1000, 0, SensorFault::None, 800},
                    // Reads timed over the stall would be 5 us each,
                    // and the edge's 8 us within four of them.
                    StallCase{"while polling and at the edge", 0, 6, 2, 2, SensorFault::None, 800},
                    StallCase{"a cold port", 0, 0, 0, 0, SensorFault::None, 0, 10},
                    StallCase{"every start", 50, 0, 1000, ChargeTries, SensorFault::TooBusy},
                    StallCase{"every edge", 0, 50, 1000, ChargeTries, SensorFault::TooBusy}));

}  // namespace
