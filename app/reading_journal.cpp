#include "app/reading_journal.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/data_file.h"
#include "app/settings_file.h"
#include "platform/base/later_notices.h"
#include "sensor/sensor.h"

namespace {

const char JournalHeader[] = "time,name,celsius,kelvin,fahrenheit,status\n";

void FormatJournalLine(const ReadingRecord& record, char* line, int size) {
  RecordTexts texts;
  FormatRecordTexts(record, texts);
  std::snprintf(line, static_cast<size_t>(size), "%s,%s,%s,%s,%s,%s\n", texts.time, record.name,
                texts.celsius, texts.kelvin, texts.fahrenheit, record.fault ? "fault" : "ok");
}

// A new or emptied journal (touch, logrotate's create) gets its header
// once, as its first line: the run that finds it empty writes the header
// under the lock, and a run that found it empty as well waits for the lock
// and then sees it. A run that finds lines appends without the lock, as no
// header can come after them. Needs no hard link, which vfat and exFAT lack.
Failure HeaderInPlace(int fd, const char* fileName) {
  struct stat status;
  if (fstat(fd, &status) != 0) return FailureOf(fileName);
  if (!S_ISREG(status.st_mode) || status.st_size > 0) return {};
  // The lock is held until the line is in and the file closed.
  if (flock(fd, LOCK_EX) != 0 || fstat(fd, &status) != 0) return FailureOf(fileName);
  return status.st_size > 0 ? Failure{} : WriteDataLine(fd, JournalHeader, fileName);
}

}  // namespace

Failure AppendJournalLine(const char* fileName, const ReadingRecord& record) {
  // Opened as the data file is: a named pipe would hang the run for good.
  int fd = -1;
  Failure failure = OpenDataFile(fileName, true, fd);
  if (!Failed(failure)) {
    char line[JournalLineSize];
    FormatJournalLine(record, line, sizeof line);
    failure = HeaderInPlace(fd, fileName);
    if (!Failed(failure)) failure = WriteDataLine(fd, line, fileName);
    const Failure closing = CloseDataFile(fd, fileName);
    if (!Failed(failure)) failure = closing;
  }
  return Failed(failure) ? FailureAs(FailureWhat::Journal, failure) : failure;
}

void JournalReading(const Reading& reading, bool fault, const SettingsValues& settings) {
  const char* fileName = settings.journalFile;
  if (settings.ShowTime != ModeCelsius || fileName == nullptr || *fileName == '\0') return;
  static char name[SensorNameSize] = "";
  if (name[0] == '\0') SensorNameSetting(settings, name, sizeof name);
  Failure failure = AppendJournalLine(fileName, RecordReading(reading, fault, name));
  if (!Failed(failure)) return;
  failure.name.resize(std::min<std::size_t>(failure.name.size(), 400));
  KeepNoticeForLater(("kalvex: " + FailureText(failure)).c_str());
}
