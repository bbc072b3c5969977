#include "app/reading_journal.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/data_file.h"
#include "app/settings_file.h"
#include "files/plain_file.h"
#include "platform/kit/later_notices.h"
#include "settings/settings_store.h"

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
bool HeaderInPlace(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  if (!S_ISREG(status.st_mode) || status.st_size > 0) return true;
  if (flock(fd, LOCK_EX) != 0) return false;  // held until the line is in and the file closed
  return fstat(fd, &status) == 0 && (status.st_size > 0 || WriteDataLine(fd, JournalHeader));
}

}  // namespace

bool AppendJournalLine(const char* fileName, const ReadingRecord& record) {
  // Opened as the data file is: a named pipe would hang the run for good.
  int fd = OpenDataFile(fileName, true);
  if (fd < 0) return false;
  char line[1200];
  FormatJournalLine(record, line, sizeof line);
  bool written = HeaderInPlace(fd) && WriteDataLine(fd, line);
  int reason = errno;
  if (!CloseDataFile(fd) && written) return false;
  errno = reason;
  return written;
}

void JournalReading(const Reading& reading, bool fault, int mode) {
  const char* fileName = SettingsGetString(JournalSection, JournalFileKey, nullptr);
  if (mode != 0 || fileName == nullptr || *fileName == '\0') return;
  static char name[SensorNameSize] = "";
  if (name[0] == '\0') SensorNameSetting(name, sizeof name);
  if (AppendJournalLine(fileName, RecordReading(reading, fault, name))) return;
  char notice[600];
  std::snprintf(notice, sizeof notice, "kalvex: cannot write the journal %.400s: %s", fileName,
                FileErrorText(errno));
  KeepNoticeForLater(notice);
}
