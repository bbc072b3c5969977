/*
 * Runs the sensor check: after the environment variables pass, it takes m, b and the timing from
 * the settings, discharges the port and reads the modem status, then takes `CheckReadings`
 * readings in a row. It reports each stage to `out` as it goes. `ReportCharge` judges only the
 * first reading; `ReportReadings` summarises all of them and yields the median normalised time
 * that `ReportTemperature` converts. The `good` flag gathers the result of every stage, and
 * printing goes on after a failed stage except when no device opens, which ends the run at once.
 */
#include "logger/sensor_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/settings_file.h"
#include "platform/port/environment_check.h"
#include "platform/port/serial_port.h"
#include "sensor/sensor_reading.h"
#include "sensor/temperature_conversion.h"
#include "settings/settings_values.h"

namespace {

// Counts or times that spread by more than this share of their median
// scatter the temperatures that calibration made of them.
constexpr double LargeSpread = 0.02;

// Any fault at all counts as no answer, not only a silent sensor.
bool Answered(const SensorReading& reading) { return reading.fault == SensorFault::None; }

// Prints the port's name and reason, then a fix line only when `PortAdvice` has one.
void ReportDevice(std::FILE* out, const Failure& portFailure) {
  std::fprintf(out, "device:      %s: %s\n", portFailure.name.c_str(),
               PortReason(portFailure).c_str());
  const std::string advice = PortAdvice(portFailure);
  if (!advice.empty()) std::fprintf(out, "             likely fix: %s\n", advice.c_str());
}

// The charge and status-read lines from the first reading; false when DSR
// did not rise as a charging network's does.
bool ReportCharge(std::FILE* out, const SensorReading& first, SensorTiming timing) {
  // In count timing the limit is the status-read count, printed with the microseconds it took; in
  // clock timing the limit is a time, `ChargeLimitMicroseconds` shown in seconds.
  if (first.fault == SensorFault::DsrNeverRose) {
    if (timing == SensorTiming::Count)
      std::fprintf(out, "charge:      DSR never rose in 9999 status reads (%.0f us)\n",
                   first.chargeMicroseconds);
    else
      std::fprintf(out, "charge:      DSR never rose in %.0f s\n", ChargeLimitMicroseconds / 1e6);
    std::fprintf(out, "             likely cause: check DTR -> network -> DSR and the ground\n");
    return false;
  }
  if (first.fault == SensorFault::DsrAlreadyHigh) {
    std::fprintf(out,
                 "charge:      DSR was high at the first status read\n"
                 "             likely cause: DSR is tied to a driven line (see discharge)\n");
    return false;
  }
  if (timing == SensorTiming::Count)
    std::fprintf(out, "charge:      DSR rose after %.0f status reads, %.0f us\n", first.count,
                 first.chargeMicroseconds);
  else
    std::fprintf(out, "charge:      DSR rose %.1f us after DTR\n", first.chargeMicroseconds);
  std::fprintf(out, "status read: %.3f us each, measured in the charge: the resolution\n",
               first.readMicroseconds);
  return true;
}

struct Calibration {
  bool usable = false;  // m and b there and giving possible temperatures
  double m = 0, b = 0;
  SensorTiming timing = SensorTiming::Count;
};

// kalvex.cfg's m, b and timing.
Calibration CalibrationOf(const SettingsValues& settings) {
  Calibration calibration;
  // Both keys must be present and m must be nonzero. Timing is still taken when the calibration is
  // unusable, so the check always picks count or clock.
  calibration.usable = settings.mText != nullptr && settings.bText != nullptr && settings.m != 0.0;
  calibration.m = settings.m;
  calibration.b = settings.b;
  calibration.timing = SensorTimingFromText(settings.timingText);
  return calibration;
}

double CelsiusOf(const Calibration& calibration, double t) {
  return CelsiusFromNormalisedTime(t, calibration.m, calibration.b);
}

// The spread prints as a percentage: 0.035 gives "3.5 %" plus the warning, because it is above
// 0.02; exactly 0.02 counts as steady.
void ReportSpread(std::FILE* out, double spread, const char* what) {
  std::fprintf(out, "%.1f %%", spread * 100.0);
  if (spread > LargeSpread)
    std::fprintf(out,
                 ": large, from a USB\n"
                 "             adapter's latency or a busy machine; calibration rests on the\n"
                 "             %s, so the temperatures will scatter as much\n",
                 what);
  else
    std::fprintf(out, ": steady\n");
}

// Min, median and max of the readings, their spread, and in count timing
// the microseconds per count. False when a reading got no answer.
bool ReportReadings(std::FILE* out, const SensorReading* readings, const Calibration& calibration,
                    double* median) {
  // An unanswered reading leaves its slots in `values` and `times` unset, but the function returns
  // before sorting whenever any reading went unanswered, so the sort only sees filled slots.
  double values[CheckReadings], times[CheckReadings];
  double reads = 0, microseconds = 0;
  int unanswered = 0, busy = 0, charges = 0, untrusted = 0;
  for (int i = 0; i < CheckReadings; ++i) {
    const SensorReading& reading = readings[i];
    // Charges and untrusted charges are summed over every reading, including those that got no
    // answer.
    charges += reading.charges;
    untrusted += reading.untrustedCharges;
    if (!Answered(reading)) {
      ++unanswered;
      busy += reading.fault == SensorFault::TooBusy ? 1 : 0;
      continue;
    }
    values[i] = calibration.timing == SensorTiming::Count ? reading.count : reading.chargeMicroseconds;
    times[i] = reading.normalisedTime;
    reads += reading.count;
    microseconds += reading.chargeMicroseconds;
  }
  if (calibration.timing == SensorTiming::Clock)
    std::fprintf(out, "charges:     %d timed, %d not trusted (the process was off the CPU at an edge)\n",
                 charges, untrusted);
  if (unanswered > 0) {
    std::fprintf(out, "readings:    %d of %d in a row got no answer from the sensor\n", unanswered,
                 CheckReadings);
    if (busy > 0)
      std::fprintf(out, "             %d of them: %s\n", busy, SensorFaultText(SensorFault::TooBusy));
    return false;
  }
  // The two arrays are sorted separately, so the minimum count and the minimum normalised time may
  // come from different readings.
  std::sort(values, values + CheckReadings);
  std::sort(times, times + CheckReadings);
  *median = times[CheckReadings / 2];
  // The spread is the range over the median, e.g. counts 980, 1000 and 1010 give 30 / 1000 = 0.03,
  // which `ReportSpread` calls large.
  const double spread = (values[CheckReadings - 1] - values[0]) / values[CheckReadings / 2];
  if (calibration.timing == SensorTiming::Count) {
    std::fprintf(out, "readings:    %d in a row, counts %.0f / %.0f / %.0f (min / median / max)\n",
                 CheckReadings, values[0], values[CheckReadings / 2], values[CheckReadings - 1]);
    // Status reads per millisecond, e.g. 5000 reads in 2500 us give 2000; 0 is printed when no
    // time was measured.
    std::fprintf(out, "             %.0f status reads per ms; the counts spread by ",
                 microseconds > 0 ? reads * 1000.0 / microseconds : 0.0);
  } else {
    std::fprintf(out, "readings:    %d in a row, charges of %.1f / %.1f / %.1f us (min / median / max)\n",
                 CheckReadings, values[0], values[CheckReadings / 2], values[CheckReadings - 1]);
    std::fprintf(out, "             the times spread by ");
  }
  ReportSpread(out, spread, calibration.timing == SensorTiming::Count ? "count" : "time");
  std::fprintf(out, "             normalised times %.1f / %.1f / %.1f", times[0], *median,
               times[CheckReadings - 1]);
  // The extremes of normalised time converted at the stored m and b show how many kelvin the
  // scatter alone is worth.
  if (calibration.usable)
    std::fprintf(out, ", %.3f K apart at the stored m",
                 std::fabs(CelsiusOf(calibration, times[0]) -
                           CelsiusOf(calibration, times[CheckReadings - 1])));
  std::fprintf(out, "\n");
  if (calibration.timing == SensorTiming::Count && reads > 0) {
    // The average microseconds per status read over all readings; the clock-timing b printed below
    // is b + ln(perCount), e.g. 0.5 us per count adds ln 0.5 ≈ −0.69315.
    const double perCount = microseconds / reads;
    std::fprintf(out, "             %.5f us per count here; for Timing=clock use b + ln(%.5f)",
                 perCount, perCount);
    if (calibration.usable) std::fprintf(out, " = %.6f", calibration.b + std::log(perCount));
    std::fprintf(out, "\n             or recalibrate\n");
  }
  return true;
}

// What kalvex.cfg's m and b make of the median normalised time.
void ReportTemperature(std::FILE* out, const Calibration& calibration, double t) {
  // The temperature is computed before the usability test but printed only when the calibration is
  // usable and the result is a possible Celsius value.
  const double celsius = CelsiusOf(calibration, t);
  if (!calibration.usable || !IsPossibleCelsius(celsius)) {
    std::fprintf(out,
                 "temperature: kalvex.cfg here has no calibration yet (m and b in [Physics]);\n"
                 "             the normalised time is %.1f: see kalvcal(1) and calibration mode\n",
                 t);
    return;
  }
  std::fprintf(out, "temperature: %.1f C from kalvex.cfg's m and b and the median %s\n", celsius,
               calibration.timing == SensorTiming::Count ? "count" : "time");
}

}  // namespace

int RunSensorCheck(std::FILE* out, const SettingsValues& settings) {
  // Ends before any line is printed.
  if (!CheckSerialPortVariable() || !CheckBatteryVariable()) return BadEnvironmentExitStatus;
  const Calibration calibration = CalibrationOf(settings);
  std::fprintf(out, "kalvlog --check on %s\n", Com1PortName());
  std::fprintf(out, "timing:      %s ([Physics] Timing in kalvex.cfg)\n",
               calibration.timing == SensorTiming::Count ? "count" : "clock");

  int status = 0;
  Failure portFailure;
  // On failure only the device lines and the verdict are printed; no readings are taken.
  if (!DischargeAndReadStatus(&status, &portFailure)) {
    ReportDevice(out, portFailure);
    std::fprintf(out, "verdict:     no sensor to check\n");
    return SensorFaultStatus;
  }
  std::fprintf(out, "device:      opened\n");
  const std::string driver = PortDriverName();
  if (!driver.empty()) std::fprintf(out, "driver:      %s\n", driver.c_str());
  // The check starts as good only when the DSR bit is clear after the discharge.
  bool good = (status & ModemStatusDsr) == 0;
  if (good)
    std::fprintf(out, "discharge:   DSR low after DTR went low\n");
  else
    std::fprintf(out,
                 "discharge:   DSR stays high with DTR low\n"
                 "             likely cause: DSR is tied to a driven line, or the network\n"
                 "             does not discharge\n");

  SensorReading readings[CheckReadings];
  // All readings are taken back to back before any report, so printing adds no delay between them.
  for (SensorReading& reading : readings) reading = TakeSensorReading(calibration.timing);
  // `ReportCharge` comes first in the `&&`, so its lines print even when the discharge already
  // failed.
  good = ReportCharge(out, readings[0], calibration.timing) && good;
  double median = 0;
  // A temperature is reported only when every reading was answered; otherwise the verdict turns
  // bad.
  if (ReportReadings(out, readings, calibration, &median)) ReportTemperature(out, calibration, median);
  else good = false;

  std::fprintf(out, good ? "verdict:     the sensor answers as a sensor should\n"
                         : "verdict:     the sensor does not answer as it should\n");
  return good ? 0 : SensorFaultStatus;
}
