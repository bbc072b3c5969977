// kalvlog: one reading per start, appended to the data file; for a
// scheduler, so it reads no key and waits for nothing. Its options send the
// same reading further once the screen is closed.
#include <cerrno>
#include <cstdio>
#include <string>

#include "app/data_file.h"
#include "app/main_screen.h"
#include "app/reading_record.h"
#include "app/settings_file.h"
#include "app/single_measurement.h"
#include "command_line/command_line.h"
#include "logger/logger_options.h"
#include "logger/reading_outputs.h"
#include "logger/sensor_check.h"
#include "sensor/sensor_reading.h"
#include "sensor/temperature_conversion.h"
#include "settings/settings_store.h"

namespace {

// A scheduler sees these; the reasons go to stderr once the screen is back.
// A data file that cannot be opened outranks a fault (it fails every run),
// a fault outranks a lost data-file line, which outranks a failed output.
// SensorFaultStatus (sensor_check.h) is also a reading that is no temperature.
constexpr int DataFileStatus = 4;

void ReportReadingFault(ReadingFault fault, SensorFault sensorFault, double value) {
  if (fault == ReadingFault::SensorSilent)
    std::fprintf(stderr, "kalvlog: %s; no line written\n", SensorFaultText(sensorFault));
  if (fault == ReadingFault::ImpossibleTemperature)
    std::fprintf(stderr,
                 "kalvlog: %3.1f degrees Celsius is no possible temperature; check the "
                 "calibration constants m and b in [Physics] of kalvex.cfg; no line written\n",
                 value);
}

}  // namespace

int main(int argc, char** argv) {
  static LoggerOptions options;
  int status = ReadLoggerOptions(argc, argv, options);
  if (status == ProgramRunsOn) status = ApplyLoggerOptions(options);
  if (status != ProgramRunsOn) return status;
  if (options.check) return RunSensorCheck(stdout);
  static ScreenImages images;
  static SettingsValues settings;
  static ReadingTexts texts;

  OpenScreenOrFail();
  LoadScreenImages(images);
  DrawStartScreen(images);
  LoadSettingsFile();
  TakeSettings(settings);
  ShowMissingFiles();
  int fd = OpenDataFile(settings.Filename, true);
  int fileError = fd < 0 ? errno : 0;  // the reason, told once the screen is back

  ShowSeriesPanel(nullptr, "AppointmentBook-Mode");
  ShowMeasuringStarts(images);

  const SensorReading sensed = TakeSensorReading(settings.Timing);
  // A signal that ended the wait for the port's lock ends the program here,
  // before anything is written.
  PauseMs(0);
  Reading reading =
      MakeReading(CelsiusFromNormalisedTime(sensed.normalisedTime, settings.m, settings.b));
  ShowReadingTexts(reading, 0, ReadingRightBesidePanel, texts);
  DrawThermometerBar(reading.value, true, false);
  const ReadingFault fault = FaultOfReading(sensed.fault != SensorFault::None, reading.value, 0);
  const ReadingRecord record = RecordReading(reading, fault != ReadingFault::None, options.name);
  ShowReadingFault(fault);

  bool lineLost = false;
  double value;
  if (fault == ReadingFault::None && DataValueFor(reading, settings.Dimension, &value)) {
    char line[400];
    FormatLoggerLine(line, sizeof line, value);
    lineLost = !WriteDataLine(fd, line);
    if (lineLost) fileError = errno;
  }
  if (fd >= 0 && !CloseDataFile(fd)) {
    lineLost = true;
    fileError = errno;
  }

  const std::string failure = DataFileFailure(settings.Filename, fileError);
  const std::string journal = LoggerJournal(options);
  SettingsDiscard();
  ScreenClose(ScreenGraphicsMode);
  const int outputStatus = WriteReadingOutputs(options, record, journal);
  ReportReadingFault(fault, sensed.fault, reading.value);
  if (fd < 0 || lineLost) std::fprintf(stderr, "kalvlog: %s\n", failure.c_str());
  // A data file that cannot be opened fails every run, whatever the sensor
  // reads: the scheduler learns that first.
  if (fd < 0) return DataFileStatus;
  if (fault != ReadingFault::None) return SensorFaultStatus;
  if (lineLost) return DataFileStatus;
  return outputStatus;
}
