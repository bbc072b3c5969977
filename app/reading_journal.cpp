#include "app/reading_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/data_file.h"
#include "platform/base/later_notices.h"
#include "settings/replace_file.h"
#include "sensor/sensor.h"

namespace {

const char JournalHeader[] = "time,name,celsius,kelvin,fahrenheit,status\n";

void FormatJournalLine(const ReadingRecord& record, char* line, int size) {
  RecordTexts texts;
  FormatRecordTexts(record, texts);
  std::snprintf(line, static_cast<size_t>(size), "%s,%s,%s,%s,%s,%s\n", texts.time, record.name,
                texts.celsius, texts.kelvin, texts.fahrenheit, record.fault ? "fault" : "ok");
}

// The file appears under its name with the header in it, or not at all:
// written under a temporary name and linked, which fails if another run
// made the file first. True when the file exists afterwards.
bool CreateWithHeader(const char* fileName) {
  std::string temporary = std::string(fileName) + ".XXXXXX";
  int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return false;
  bool made = fchmod(fd, NewFilePermissions()) == 0 && WriteDataLine(fd, JournalHeader);
  made = close(fd) == 0 && made;
  made = made && (link(temporary.c_str(), fileName) == 0 || errno == EEXIST);
  int reason = errno;
  unlink(temporary.c_str());
  errno = reason;
  return made;
}

}  // namespace

bool AppendJournalLine(const char* fileName, const ReadingRecord& record) {
  int fd = open(fileName, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && CreateWithHeader(fileName))
    fd = open(fileName, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  char line[JournalLineSize];
  FormatJournalLine(record, line, sizeof line);
  bool written = WriteDataLine(fd, line);
  int reason = errno;
  if (!CloseDataFile(fd) && written) return false;
  errno = reason;
  return written;
}

void JournalReading(const Reading& reading, bool fault, const SettingsValues& settings) {
  const char* fileName = settings.journalFile;
  if (settings.ShowTime != ModeCelsius || fileName == nullptr || *fileName == '\0') return;
  static char name[SensorNameSize] = "";
  if (name[0] == '\0') HostShortName(name, sizeof name);
  if (AppendJournalLine(fileName, RecordReading(reading, fault, name))) return;
  char notice[600];
  std::snprintf(notice, sizeof notice, "kalvex: cannot write the journal %.400s: %s", fileName,
                std::strerror(errno));
  KeepNoticeForLater(notice);
}
