/*
 * Runs a series: for each count it shows progress, takes a reading, shows it beside the panel, and
 * then either shows the fault or appends a line to the data file. The file is opened emptied once
 * before the loop and closed after it. Only the first file failure is kept; it is shown and kept
 * as a notice after the optional plot has redrawn the screen.
 */
#include "app/measurement_series.h"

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
  int fd = -1;
  // The first failure, told when the display is back.
  Failure fileFailure = writing ? OpenDataFile(settings.Filename, false, fd) : Failure{};
  auto noteFailure = [&](const Failure& failure) {
    if (!Failed(fileFailure)) fileFailure = failure;
  };

  // The counter is wider than Number, so 32767 readings end.
  for (int counter = 1; counter <= settings.Number; ++counter) {
    ShowProgress(counter, settings);
    TakeReading(state);
    ShowReading(state.LastReading, settings.ShowTime, ReadingRightBesidePanel, false, state.texts);
    double value;
    // A faulty reading writes no line, so the counters in the file skip its number.
    if (state.LastFault != ReadingFault::None) {
      ShowReadingFault(state.LastFault, state.LastPortFailure);
    } else if (fd >= 0 && DataValueFor(state.LastReading, settings.Dimension, &value)) {
      char line[DataLineSize];
      FormatSeriesLine(line, sizeof line, counter, value);
      noteFailure(WriteDataLine(fd, line, settings.Filename));
    }
    // There is no wait after the last reading, so closing and plotting follow at once.
    if (counter < settings.Number) WaitBetweenReadings(settings.Delay);
  }
  if (fd >= 0) noteFailure(CloseDataFile(fd, settings.Filename));

  // The plot hands the screen away and redraws it, so the status message must come after it.
  if (settings.ExecuteGnuplot == 1) RunPlotHandoff(state);
  ClearSeriesPanel();
  if (Failed(fileFailure)) {
    ShowStatus("data file not written");
    KeepNoticeForLater(FailureText(FailureAs(FailureWhat::DataFile, fileFailure)).c_str());
  }
}
