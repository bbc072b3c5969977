#include "app/measurement_series.h"

#include <cstdio>

#include "app/data_file.h"
#include "app/plot_handoff.h"
#include "app/reading_display.h"
#include "app/series_waits.h"
#include "app/single_measurement.h"

namespace {

void ShowProgress(int counter, const SettingsValues& settings) {
  char text[40];
  UseFont(FontMedium);
  EraseBox(280, 105, 380, 155, 0);
  DrawTextAt(280, 105, "measuring a series...");
  std::snprintf(text, sizeof text, "#%i of %i", counter, settings.Number);
  DrawTextAt(280, 125, text);
  std::snprintf(text, sizeof text, "delay: %is", settings.Delay);
  DrawTextAt(280, 145, text);
}

}  // namespace

void RunMeasurementSeries(AppState& state) {
  const SettingsValues& settings = state.settings;
  bool writing = settings.WriteToFile == 1;
  int fd = writing ? OpenDataFile(settings.Filename, false) : -1;
  bool fileFailed = writing && fd < 0;

  // The counter is wider than Number, so 32767 readings end.
  for (int counter = 1; counter <= settings.Number; ++counter) {
    ShowProgress(counter, settings);
    TakeReading(state);
    ShowReading(state.LastReading, settings.ShowTime, 279, false, state.texts);
    double value;
    if (state.LastReadingIsFault) {
      ShowSensorFault();
    } else if (fd >= 0 && DataValueFor(state.LastReading, settings.Dimension, &value)) {
      char line[400];
      FormatSeriesLine(line, sizeof line, counter, value);
      if (!WriteDataLine(fd, line)) fileFailed = true;
    }
    if (counter < settings.Number) WaitBetweenReadings(settings.Delay);
  }
  if (fd >= 0 && !CloseDataFile(fd)) fileFailed = true;

  if (settings.ExecuteGnuplot == 1) RunPlotHandoff(state);
  EraseBox(280, 105, 490, 155, 0);
  if (fileFailed) {
    UseFont(FontMedium);
    EraseBox(50, 170, 300, 180, 0);
    DrawTextAt(50, 170, "data file not written");
  }
}
