// Readings of the network in real time under whatever load the caller
// makes: for rc:T in both timings, the standard deviation and mean error of
// N readings in K, and the time a reading takes. scripts/bench.sh runs it
// idle and beside busy processes, as root and as an unprivileged user.
//   reading_bench T N [clock-sd-bound]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/port/charge_priority.h"
#include "platform/port/serial_port.h"
#include "sensor/sensor_reading.h"
#include "sensor/temperature_conversion.h"

namespace {
// A clock-timed mean must lie this close to the network's temperature.
const double MeanBoundK = 0.1;

struct Figures {
  double sd = 0, meanError = 0, msPerReading = 0;
  int faults = 0, untrusted = 0, charges = 0;
};

Figures Measure(double celsius, SensorTiming timing, int readings) {
  Figures figures;
  std::vector<double> values;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < readings; ++i) {
    const SensorReading reading = TakeSensorReading(timing);
    figures.charges += reading.charges;
    figures.untrusted += reading.untrustedCharges;
    if (reading.fault != SensorFault::None) {
      ++figures.faults;
      continue;
    }
    values.push_back(
        CelsiusFromNormalisedTime(reading.normalisedTime, SimulatedNetworkM, SimulatedNetworkB));
  }
  figures.msPerReading =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      readings;
  if (values.empty()) return figures;
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  figures.sd = values.size() > 1 ? std::sqrt(squares / static_cast<double>(values.size() - 1)) : 0;
  figures.meanError = mean - celsius;
  return figures;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: reading_bench T N [clock-sd-bound]\n");
    return 2;
  }
  const double celsius = std::atof(argv[1]);
  const int readings = std::atoi(argv[2]);
  const double sdBound = argc > 3 ? std::atof(argv[3]) : 0.0;
  const std::string port = std::string("rc:") + argv[1];
  setenv("PAL_COM1", port.c_str(), 1);
  unsetenv("PAL_BATTERY");
  const bool priority = RaiseChargePriority();
  DropChargePriority();
  bool withinBounds = true;
  for (SensorTiming timing : {SensorTiming::Count, SensorTiming::Clock}) {
    const Figures f = Measure(celsius, timing, readings);
    const bool clock = timing == SensorTiming::Clock;
    std::printf("%-7s %-5s priority %-3s  sd %7.4f K  mean error %+8.4f K  %7.1f ms a reading",
                port.c_str(), clock ? "clock" : "count", priority ? "yes" : "no", f.sd, f.meanError,
                f.msPerReading);
    if (clock) std::printf("  %d of %d charges untrusted", f.untrusted, f.charges);
    if (f.faults > 0) std::printf("  %d faults", f.faults);
    if (clock && sdBound > 0) {
      const bool ok = f.faults == 0 && f.sd <= sdBound && std::fabs(f.meanError) <= MeanBoundK;
      std::printf("  [bound sd %.2f K, mean %.1f K: %s]", sdBound, MeanBoundK, ok ? "ok" : "OVER");
      withinBounds = withinBounds && ok;
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return withinBounds ? 0 : 1;
}
