#include "logger/sensor_check.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/settings_file.h"
#include "platform/port/environment_check.h"
#include "platform/port/serial_port.h"
#include "sensor/sensor.h"
#include "sensor/temperature_conversion.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"

namespace {

// Counts that spread by more than this share of their median scatter the
// temperatures that calibration made of them.
constexpr double LargeSpread = 0.02;

struct TimedCount {
  double count;
  double microseconds;
};

bool Answered(double count) { return count > 1.0 && count != DsrNeverSeenCount; }

// One reading as the programs take it (discharge, charge, discharge), its
// charge timed.
TimedCount TimedReading() {
  DischargeSensor();
  const auto start = std::chrono::steady_clock::now();
  const ChargeCycle cycle = RunChargeCycle();
  const auto end = std::chrono::steady_clock::now();
  DischargeSensor();
  return {cycle.count, std::chrono::duration<double, std::micro>(end - start).count()};
}

void ReportDevice(std::FILE* out, const PortOpenProblem& problem) {
  std::fprintf(out, "device:      %s: %s\n", problem.device, problem.reason);
  if (*problem.advice != '\0') std::fprintf(out, "             likely fix: %s\n", problem.advice);
}

// The charge line from the first reading; false when DSR did not rise as a
// charging network's does.
bool ReportCharge(std::FILE* out, const TimedCount& first) {
  if (first.count == DsrNeverSeenCount) {
    std::fprintf(out,
                 "charge:      DSR never rose in 9999 status reads (%.0f us)\n"
                 "             likely cause: check DTR -> network -> DSR and the ground\n",
                 first.microseconds);
    return false;
  }
  if (first.count <= 1.0) {
    std::fprintf(out,
                 "charge:      DSR was high at the first status read\n"
                 "             likely cause: DSR is tied to a driven line (see discharge)\n");
    return false;
  }
  std::fprintf(out, "charge:      DSR rose after %.0f status reads, %.0f us\n", first.count,
               first.microseconds);
  return true;
}

// Min, median and max of the counts, the reads per millisecond, and a
// verdict on their spread. False when a reading got no answer.
bool ReportReadings(std::FILE* out, const TimedCount* readings, double* median) {
  double counts[CheckReadings];
  double reads = 0, microseconds = 0;
  int unanswered = 0;
  for (int i = 0; i < CheckReadings; ++i) {
    counts[i] = readings[i].count;
    if (!Answered(counts[i])) {
      ++unanswered;
      continue;
    }
    reads += counts[i];
    microseconds += readings[i].microseconds;
  }
  if (unanswered > 0) {
    std::fprintf(out, "readings:    %d of %d in a row got no answer from the sensor\n", unanswered,
                 CheckReadings);
    return false;
  }
  std::sort(counts, counts + CheckReadings);
  *median = counts[CheckReadings / 2];
  const double spread = (counts[CheckReadings - 1] - counts[0]) / *median;
  std::fprintf(out, "readings:    %d in a row, counts %.0f / %.0f / %.0f (min / median / max)\n",
               CheckReadings, counts[0], *median, counts[CheckReadings - 1]);
  std::fprintf(out, "             %.0f status reads per ms; the counts spread by %.1f %%",
               microseconds > 0 ? reads * 1000.0 / microseconds : 0.0, spread * 100.0);
  if (spread > LargeSpread)
    std::fprintf(out,
                 ": large, from a USB\n"
                 "             adapter's latency or a busy machine; calibration rests on the\n"
                 "             count, so the temperatures will scatter as much\n");
  else
    std::fprintf(out, ": steady\n");
  return true;
}

// What kalvex.cfg's m and b make of the median count at today's supply.
void ReportTemperature(std::FILE* out, double medianCount) {
  SettingsLoad(SettingsFileName);
  SettingsValues settings;
  TakeSettings(settings);
  const bool calibrated = settings.mText != nullptr && settings.bText != nullptr;
  SettingsDiscard();
  const double t = NormalisedTimeNow(medianCount);
  const double celsius = CelsiusFromNormalisedTime(t, settings.m, settings.b);
  if (!calibrated || settings.m == 0.0 || !IsPossibleCelsius(celsius)) {
    std::fprintf(out,
                 "temperature: kalvex.cfg here has no calibration yet (m and b in [Physics]);\n"
                 "             the normalised time is %.1f: see kalvcal(1) and calibration mode\n",
                 t);
    return;
  }
  std::fprintf(out, "temperature: %.1f C from kalvex.cfg's m and b and the median count\n",
               celsius);
}

}  // namespace

int RunSensorCheck(std::FILE* out) {
  if (!CheckSerialPortVariable() || !CheckBatteryVariable()) return BadEnvironmentExitStatus;
  std::fprintf(out, "kalvlog --check on %s\n", Com1PortName());

  int status = 0;
  if (!DischargeAndReadStatus(&status)) {
    ReportDevice(out, LastPortOpenProblem());
    std::fprintf(out, "verdict:     no sensor to check\n");
    return SensorFaultStatus;
  }
  std::fprintf(out, "device:      opened\n");
  bool good = (status & ModemStatusDsr) == 0;
  if (good)
    std::fprintf(out, "discharge:   DSR low after DTR went low\n");
  else
    std::fprintf(out,
                 "discharge:   DSR stays high with DTR low\n"
                 "             likely cause: DSR is tied to a driven line, or the network\n"
                 "             does not discharge\n");

  TimedCount readings[CheckReadings];
  for (TimedCount& reading : readings) reading = TimedReading();
  good = ReportCharge(out, readings[0]) && good;
  double median = 0;
  if (ReportReadings(out, readings, &median)) ReportTemperature(out, median);
  else good = false;

  std::fprintf(out, good ? "verdict:     the sensor answers as a sensor should\n"
                         : "verdict:     the sensor does not answer as it should\n");
  return good ? 0 : SensorFaultStatus;
}
