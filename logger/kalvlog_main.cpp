// kalvlog: one reading per start, appended to the data file; for a
// scheduler, so it reads no key and waits for nothing. Its options send the
// same reading further once the screen is closed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/data_file.h"
#include "app/main_screen.h"
#include "app/reading_record.h"
#include "command_line/command_line.h"
#include "logger/logger_options.h"
#include "logger/reading_outputs.h"
#include "logger/sensor_check.h"
#include "sensor/sensor.h"
#include "settings/settings_store.h"

namespace {

// A scheduler sees these; the reasons go to stderr once the screen is back.
// A fault outranks a lost data-file line, which outranks a failed output.
constexpr int SensorFaultStatus = 3;
constexpr int DataFileStatus = 4;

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
  SettingsLoad("kalvex.cfg");
  TakeSettings(settings);
  ShowMissingFiles();
  int fd = OpenDataFile(settings.Filename, true);
  int fileError = fd < 0 ? errno : 0;  // the reason, told once the screen is back

  ShowSeriesPanel(nullptr, "AppointmentBook-Mode");
  ShowMeasuringStarts(images);

  DischargeSensor();
  bool fault = false;
  Reading reading = MakeReading(MeasureTemperature(settings.m, settings.b, 0, &fault));
  const ReadingRecord record = RecordReading(reading, fault, options.name);
  ShowReadingTexts(reading, 0, ReadingRightBesidePanel, texts);
  DischargeSensor();
  DrawThermometerBar(reading.value, true, false);
  if (fault) ShowSensorFault();

  bool lineLost = false;
  double value;
  if (!fault && DataValueFor(reading, settings.Dimension, &value)) {
    char line[400];
    FormatLoggerLine(line, sizeof line, value);
    lineLost = !WriteDataLine(fd, line);
    if (lineLost) fileError = errno;
  }
  if (fd >= 0 && !CloseDataFile(fd)) {
    lineLost = true;
    fileError = errno;
  }

  std::string fileName = settings.Filename ? settings.Filename : "";
  const std::string journal = LoggerJournal(options);
  SettingsDiscard();
  ScreenClose(ScreenGraphicsMode);
  const int outputStatus = WriteReadingOutputs(options, record, journal);
  if (fault) {
    std::fprintf(stderr, "kalvlog: the sensor did not answer; no line written\n");
    return SensorFaultStatus;
  }
  if (fd < 0 || lineLost) {
    if (fileName.empty())
      std::fprintf(stderr, "kalvlog: no data file: kalvex.cfg sets no Filename in [Series]\n");
    else
      std::fprintf(stderr, "kalvlog: cannot write the data file %s: %s\n", fileName.c_str(),
                   std::strerror(fileError));
    return DataFileStatus;
  }
  return outputStatus;
}
