#include "app/single_measurement.h"

#include "app/reading_display.h"
#include "app/reading_journal.h"
#include "app/start_screen.h"
#include "platform/port/battery.h"
#include "sensor/sensor.h"

void ShowMeasuringStarts(const ScreenImages& images) {
  if (ReadBatteryLevel(3) < 256) DrawImageIfAny(230, 120, images.BatteryImage);
  UseFont(FontLarge);
  DrawTextAt(50, 170, "measuring...");
}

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
  ShowReading(state.LastReading, state.settings.ShowTime, 300, true, state.texts);
  if (state.LastReadingIsFault) ShowSensorFault();
}
