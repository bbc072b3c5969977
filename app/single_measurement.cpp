#include "app/single_measurement.h"

#include "app/main_screen.h"
#include "app/reading_journal.h"
#include "sensor/sensor.h"

void TakeReading(AppState& state) {
  ShowMeasuringStarts(state.images);
  DischargeSensor();
  bool fault = false;
  double value = MeasureTemperature(state.settings.m, state.settings.b, state.settings.ShowTime,
                                    &fault);
  DischargeSensor();
  state.LastReading = MakeReading(value);
  state.HaveReading = true;
  state.LastReadingIsFault = fault;
  JournalReading(state.LastReading, fault, state.settings.ShowTime);
}

void RunSingleMeasurement(AppState& state) {
  TakeReading(state);
  ShowReading(state.LastReading, state.settings.ShowTime, ReadingRight, true, state.texts);
  if (state.LastReadingIsFault) ShowSensorFault();
}
