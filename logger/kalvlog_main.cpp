// kalvlog: one reading per start, appended to the data file; for a
// scheduler, so it reads no key and waits for nothing. Reads as: options,
// one reading, its record, the data file and each output in turn, the
// status (exit_status.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/data_file.h"
#include "app/main_screen.h"
#include "app/reading_record.h"
#include "app/settings_file.h"
#include "app/single_measurement.h"
#include "files/failure.h"
#include "logger/calibration_point.h"
#include "logger/exit_status.h"
#include "logger/logger_options.h"
#include "logger/reading_outputs.h"
#include "logger/sensor_check.h"
#include "platform/base/interrupt_signal.h"
#include "platform/base/later_notices.h"
#include "platform/display/screen_session.h"
#include "sensor/sensor_reading.h"
#include "sensor/temperature_conversion.h"
#include "settings/settings_store.h"

namespace {

// A setting that is blank counts as missing: it would read as 0.
bool HasSetting(const char* value) {
  if (value == nullptr) return false;
  while (IsSettingsBlank(*value)) ++value;
  return *value != '\0';
}

// Why this folder cannot make a temperature, or "": a reading with m and b
// of 0 would be told as a sensor fault, which it is not.
std::string SetupProblem(const Failure& settingsFailure, const SettingsValues& settings) {
  char folder[4096] = ".";
  if (getcwd(folder, sizeof folder) == nullptr) folder[1] = '\0';
  if (access(SettingsFileName, F_OK) != 0)
    return std::string("no kalvex.cfg in ") + folder + ": copy the sample working folder " +
           SampleWorkdir() +
           " there and set m and b of [Physics] from a calibration (kalvcal(1)); nothing logged";
  if (settingsFailure.what == FailureWhat::SettingsOpen)
    return std::string("cannot read kalvex.cfg in ") + folder + ": " +
           FileErrorText(settingsFailure.error) + "; nothing logged";
  if (!HasSetting(settings.mText) || !HasSetting(settings.bText))
    return std::string("kalvex.cfg in ") + folder +
           " has no calibration: m and b of [Physics] are missing (kalvcal(1) finds "
           "them); nothing logged";
  return "";
}

void ReportReadingFault(ReadingFault fault, SensorFault sensorFault, double value) {
  if (fault == ReadingFault::SensorSilent)
    std::fprintf(stderr, "kalvlog: %s; no line written\n", SensorFaultText(sensorFault));
  if (fault == ReadingFault::ImpossibleTemperature)
    std::fprintf(stderr,
                 "kalvlog: %3.1f degrees Celsius is no possible temperature; check the "
                 "calibration constants m and b in [Physics] of kalvex.cfg; no line written\n",
                 value);
}

// The one reading, on the screen as kalvex shows it: the sensor's reading
// step, its texts and the thermometer bar drawn. A signal that ended the
// wait for the port's lock ends the program here, before anything is
// written.
ReadingFault TakeReading(const SettingsValues& settings, const ScreenImages& images,
                         Reading& reading, SensorFault* sensorFault) {
  static ReadingTexts texts;
  ShowSeriesPanel(nullptr, "AppointmentBook-Mode");
  ShowMeasuringStarts(images);
  const SensorReading sensed = TakeSensorReading(SensorTimingFromText(settings.timingText));
  PauseMs(0);
  *sensorFault = sensed.fault;
  reading = MakeReading(CelsiusFromNormalisedTime(sensed.normalisedTime, settings.m, settings.b));
  ReplaceReadingTexts(reading, ModeCelsius, ReadingRightBesidePanel, texts);
  DrawThermometerBar(reading.value, true, false);
  const ReadingFault fault = FaultOfReading(sensed, reading.value, ModeCelsius);
  ShowReadingFault(fault, sensed.portFailure);
  return fault;
}

// The data file's line for a temperature, in the unit of Dimension.
struct DataFileOutcome {
  bool opened = false, lineLost = false;
  Failure failure;  // told once the screen is back
};

DataFileOutcome AppendDataLine(int fd, const Failure& opening, const SettingsValues& settings,
                               const Reading& reading, ReadingFault fault) {
  DataFileOutcome outcome;
  outcome.opened = fd >= 0;
  outcome.failure = opening;
  double value;
  if (fd >= 0 && fault == ReadingFault::None && DataValueFor(reading, settings.Dimension, &value)) {
    char line[DataLineSize];
    FormatLoggerLine(line, sizeof line, value);
    outcome.failure = WriteDataLine(fd, line, settings.Filename);
  }
  if (fd >= 0) {
    const Failure closing = CloseDataFile(fd, settings.Filename);
    if (Failed(closing)) outcome.failure = closing;
  }
  outcome.lineLost = outcome.opened && Failed(outcome.failure);
  outcome.failure = FailureAs(FailureWhat::DataFile, outcome.failure);
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  static LoggerOptions options;
  int status = ReadLoggerOptions(argc, argv, options);
  Failure settingsFailure;
  if (status == ProgramRunsOn) {
    const Failure folderFailure = EnterWorkFolder(options, &settingsFailure);
    if (Failed(folderFailure)) {
      std::fprintf(stderr, "kalvlog: %s\n", FailureText(folderFailure).c_str());
      return UsageErrorStatus;
    }
  }
  static SettingsValues settings;
  if (status == ProgramRunsOn) TakeSettings(settings);
  // A calibration point takes only the device from kalvex.cfg: no output
  // key, nor a fault in one, concerns it.
  if (status == ProgramRunsOn && !options.point) status = TakeLoggerSettings(options, settings);
  if (status != ProgramRunsOn) return status;
  ApplyLoggerOptions(options, settings);
  if (options.check || options.point) {
    const int checked =
        options.check ? RunSensorCheck(stdout, settings)
                      : RunCalibrationPoint(options.pointTemperature, options.pointsFile,
                                            SensorTimingFromText(settings.timingText));
    SettingsDiscard();
    return checked;
  }
  const std::string setupProblem = SetupProblem(settingsFailure, settings);
  if (!setupProblem.empty()) {
    WriteKeptNotices();
    std::fprintf(stderr, "kalvlog: %s\n", setupProblem.c_str());
    return SetupErrorStatus;
  }
  static ScreenImages images;

  OpenScreenOrFail();
  LoadScreenImages(images);
  DrawStartScreen(images);
  // The pictures are only worth a complaint where someone sees them.
  if (ScreenIsSeen()) ShowMissingFiles();
  int fd = -1;
  const Failure opening = OpenDataFile(settings.Filename, true, fd);

  Reading reading;
  SensorFault sensorFault = SensorFault::None;
  const ReadingFault fault = TakeReading(settings, images, reading, &sensorFault);
  const ReadingRecord record = RecordReading(reading, fault != ReadingFault::None, options.name);
  const DataFileOutcome dataFile = AppendDataLine(fd, opening, settings, reading, fault);

  const std::string failure = FailureText(dataFile.failure);
  SettingsDiscard();
  ScreenClose(ScreenGraphicsMode);
  const int outputStatus = WriteReadingOutputs(options, record);
  // systemctl stop or Ctrl-C while the outputs were written: the files
  // written are whole, the rest is left, and the run ends by the signal.
  if (Interrupted()) {
    RaiseEndingSignal();
    return 0;
  }
  ReportReadingFault(fault, sensorFault, reading.value);
  if (!dataFile.opened || dataFile.lineLost) std::fprintf(stderr, "kalvlog: %s\n", failure.c_str());
  // A data file that cannot be opened fails every run, whatever the sensor
  // reads: the scheduler learns that first.
  if (!dataFile.opened) return DataFileStatus;
  if (fault != ReadingFault::None) return SensorFaultStatus;
  if (dataFile.lineLost) return DataFileStatus;
  return outputStatus;
}
