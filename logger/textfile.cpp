#include "logger/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/data_file.h"
#include "platform/kit/plain_file.h"

namespace {

void AddFamily(std::string& text, const char* metric, const char* help) {
  text += std::string("# HELP ") + metric + " " + help + "\n# TYPE " + metric + " gauge\n";
}

void AddSample(std::string& text, const char* metric, const char* name, const char* value) {
  text += std::string(metric) + "{sensor=\"" + name + "\"} " + value + "\n";
}

// The three metric families; on a fault the temperature has no sample and
// kalvex_sensor_up is 0.
std::string FormatMetrics(const ReadingRecord& record) {
  std::string text;
  RecordTexts texts;
  FormatRecordTexts(record, texts);
  bool up = texts.celsius[0] != '\0';
  if (up) {
    AddFamily(text, "kalvex_temperature_celsius",
              "Temperature read by the sensor, in degrees Celsius.");
    AddSample(text, "kalvex_temperature_celsius", record.name, texts.celsius);
  }
  AddFamily(text, "kalvex_sensor_up", "1 when the sensor answered the last reading, 0 on a fault.");
  AddSample(text, "kalvex_sensor_up", record.name, up ? "1" : "0");
  AddFamily(text, "kalvex_last_reading_timestamp_seconds",
            "Unix time of the last reading, fault or not.");
  AddSample(text, "kalvex_last_reading_timestamp_seconds", record.name,
            std::to_string(static_cast<long long>(record.time)).c_str());
  return text;
}

// The temporary file beside the target, under a short name of its own, so
// that a target name of any allowed length still leaves room; the collector
// reads only names ending in .prom.
std::string TemporaryBeside(const char* fileName) {
  const char* slash = std::strrchr(fileName, '/');
  const std::string folder = slash == nullptr ? std::string() : std::string(fileName, slash + 1);
  return folder + ".kalvex-metrics-XXXXXX";
}

// A name that stands for a device, a pipe or a folder is the user's mistake
// (or an attack on one): replacing it would turn /dev/null into a file.
// A link to a plain file is replaced, as the collector reads the link.
bool MayReplace(const char* fileName) {
  struct stat target;
  if (stat(fileName, &target) != 0) return errno == ENOENT;
  if (S_ISREG(target.st_mode)) return true;
  errno = S_ISDIR(target.st_mode) ? EISDIR : NotPlainFileError;
  return false;
}

}  // namespace

bool WriteTextfile(const char* fileName, const ReadingRecord& record) {
  if (!MayReplace(fileName)) return false;
  std::string temporary = TemporaryBeside(fileName);
  int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return false;
  bool written = fchmod(fd, 0644) == 0 && WriteDataLine(fd, FormatMetrics(record).c_str());
  written = CloseDataFile(fd) && written;
  written = written && rename(temporary.c_str(), fileName) == 0;
  int reason = errno;
  if (!written) unlink(temporary.c_str());
  errno = reason;
  return written;
}
