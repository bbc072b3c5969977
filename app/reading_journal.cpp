#include "app/reading_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/data_file.h"
#include "app/settings_file.h"
#include "files/publish_file.h"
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

}  // namespace

bool AppendJournalLine(const char* fileName, const ReadingRecord& record) {
  int fd = open(fileName, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && PublishByLink(fileName, JournalHeader))
    fd = open(fileName, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  char line[1200];
  FormatJournalLine(record, line, sizeof line);
  bool written = WriteDataLine(fd, line);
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
                std::strerror(errno));
  KeepNoticeForLater(notice);
}
