#include "app/single_measurement.h"

#include "app/main_screen.h"
#include "app/reading_journal.h"
#include "sensor/sensor.h"
#include "sensor/temperature_conversion.h"

void TakeReading(AppState& state) {
  ShowMeasuringStarts(state.images);
  DischargeSensor();
  bool fault = false;
  double value = MeasureTemperature(state.settings.m, state.settings.b, state.settings.ShowTime,
                                    &fault);
  DischargeSensor();
  state.LastReading = MakeReading(value);
  state.HaveReading = true;
  state.LastFault = FaultOfReading(fault, value, state.settings.ShowTime);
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
