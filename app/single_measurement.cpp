#include "app/single_measurement.h"

#include "app/main_screen.h"
#include "app/reading_journal.h"
#include "app/settings_file.h"
#include "sensor/sensor_reading.h"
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
  state.LastFault =
      FaultOfReading(sensed.fault != SensorFault::None, value, state.settings.ShowTime);
  JournalReading(state.LastReading, state.LastFault != ReadingFault::None, state.settings);
}

ReadingFault FaultOfReading(bool sensorFault, double value, int16_t showTime) {
  if (sensorFault) return ReadingFault::SensorSilent;
  if (showTime != ModeNormalisedTime && !IsPossibleCelsius(value)) return ReadingFault::ImpossibleTemperature;
  return ReadingFault::None;
}

void RunSingleMeasurement(AppState& state) {
  TakeReading(state);
  ShowReading(state.LastReading, state.settings.ShowTime, ReadingRight, true, state.texts);
  ShowReadingFault(state.LastFault);
}
