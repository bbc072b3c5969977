/*
 * Takes one reading and judges it. TakeReading measures and converts the normalised time to
 * Celsius unless calibration mode is on. It then stores the value, its fault and the port failure
 * in the state and writes the reading to the journal. RunSingleMeasurement shows the result and
 * its fault.
 */
#include "app/single_measurement.h"

#include "app/main_screen.h"
#include "app/reading_journal.h"
#include "app/settings_file.h"
#include "platform/base/later_notices.h"
#include "sensor/temperature_conversion.h"

void TakeReading(AppState& state) {
  ShowMeasuringStarts(state.images);
  const SensorReading sensed = TakeSensorReading(SensorTimingFromText(state.settings.timingText));
  const double value =
      state.settings.ShowTime == ModeNormalisedTime
          ? sensed.normalisedTime
          : CelsiusFromNormalisedTime(sensed.normalisedTime, state.settings.m, state.settings.b);
  state.LastReading = MakeReading(value);
  state.HaveReading = true;
  // The fault is judged before the journal call, so the journal line carries the right status.
  state.LastFault = FaultOfReading(sensed, value, state.settings.ShowTime);
  state.LastPortFailure = sensed.portFailure;
  JournalReading(state.LastReading, state.LastFault != ReadingFault::None, state.settings);
}

ReadingFault FaultOfReading(const SensorReading& sensed, double value, int16_t showTime) {
  if (Failed(sensed.portFailure)) KeepNoticeForLater(FailureText(sensed.portFailure).c_str());
  // The sensor's own fault wins over the range check, and calibration mode skips the range check
  // because its value is a time.
  if (sensed.fault != SensorFault::None) return ReadingFault::SensorSilent;
  if (showTime != ModeNormalisedTime && !IsPossibleCelsius(value)) return ReadingFault::ImpossibleTemperature;
  return ReadingFault::None;
}

void RunSingleMeasurement(AppState& state) {
  TakeReading(state);
  ShowReading(state.LastReading, state.settings.ShowTime, ReadingRight, true, state.texts);
  ShowReadingFault(state.LastFault, state.LastPortFailure);
}
