#include "app/measurement_series.h"

#include <cerrno>
#include <cstdio>

#include "app/data_file.h"
#include "app/main_screen.h"
#include "app/plot_handoff.h"
#include "app/series_waits.h"
#include "app/single_measurement.h"
#include "platform/base/later_notices.h"

namespace {

void ShowProgress(int counter, const SettingsValues& settings) {
  char countLine[40];
  char delayLine[40];
  std::snprintf(countLine, sizeof countLine, "#%i of %i", counter, settings.Number);
  std::snprintf(delayLine, sizeof delayLine, "delay: %is", settings.Delay);
  ShowSeriesPanel(countLine, delayLine);
}

}  // namespace

void RunMeasurementSeries(AppState& state) {
  const SettingsValues& settings = state.settings;
  bool writing = settings.WriteToFile == 1;
  int fd = writing ? OpenDataFile(settings.Filename, false) : -1;
  bool fileFailed = writing && fd < 0;
  int fileError = fileFailed ? errno : 0;  // the first reason, told when the display is back
  auto noteFailure = [&] {
    if (!fileFailed) fileError = errno;
    fileFailed = true;
  };

  // The counter is wider than Number, so 32767 readings end.
  for (int counter = 1; counter <= settings.Number; ++counter) {
    ShowProgress(counter, settings);
    TakeReading(state);
    ShowReading(state.LastReading, settings.ShowTime, ReadingRightBesidePanel, false, state.texts);
    double value;
    if (state.LastFault != ReadingFault::None) {
      ShowReadingFault(state.LastFault);
    } else if (fd >= 0 && DataValueFor(state.LastReading, settings.Dimension, &value)) {
      char line[DataLineSize];
      FormatSeriesLine(line, sizeof line, counter, value);
      if (!WriteDataLine(fd, line)) noteFailure();
    }
    if (counter < settings.Number) WaitBetweenReadings(settings.Delay);
  }
  if (fd >= 0 && !CloseDataFile(fd)) noteFailure();

  if (settings.ExecuteGnuplot == 1) RunPlotHandoff(state);
  ClearSeriesPanel();
  if (fileFailed) {
    ShowStatus("data file not written");
    KeepNoticeForLater(DataFileFailure(settings.Filename, fileError).c_str());
  }
}
