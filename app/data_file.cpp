#include "app/data_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/plain_file.h"

bool DataValueFor(const Reading& reading, int16_t dimension, double* value) {
  switch (dimension) {
    case 1: *value = reading.value; return true;
    case 2: *value = reading.kelvin; return true;
    case 3: *value = reading.fahrenheit; return true;
    default: return false;
  }
}

Failure OpenDataFile(const char* fileName, bool append, int& fd) {
  fd = -1;
  if (fileName == nullptr || *fileName == '\0') return FileFailure(ENOENT, "");
  // A series empties the file at its start, but it appends too: a logger run
  // beside it then adds its line at the end instead of under the next one.
  return OpenPlainFile(fileName, O_WRONLY | O_CREAT | O_APPEND | (append ? 0 : O_TRUNC), 0666, fd);
}

void FormatSeriesLine(char* line, int size, int counter, double value) {
  std::snprintf(line, static_cast<size_t>(size), "%i %3.1f \r\n", counter, value);
}

void FormatLoggerLine(char* line, int size, double value) {
  std::snprintf(line, static_cast<size_t>(size), "%3.1f \r\n", value);
}

namespace {

// A short write sets no errno: the file reached the size limit, or the
// storage ran out part-way.
int ShortWriteReason(off_t end) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      end >= static_cast<off_t>(limit.rlim_cur))
    return EFBIG;
  return ENOSPC;
}

}  // namespace

Failure WriteDataLine(int fd, const char* line, const char* fileName) {
  if (fd < 0) return FileFailure(EBADF, fileName);
  size_t length = std::strlen(line);
  ssize_t written = write(fd, line, length);
  if (written == static_cast<ssize_t>(length)) return {};
  if (written < 0) return FailureOf(fileName);
  // A full disk or a size limit: leave no broken line behind. Appending, the
  // piece ends where the offset stands; another run may have added a line
  // after it meanwhile, so only a file that still ends with the piece is cut.
  const off_t end = lseek(fd, 0, SEEK_CUR);
  const int reason = ShortWriteReason(end);
  if (written > 0 && end >= written && lseek(fd, 0, SEEK_END) == end)
    (void)!ftruncate(fd, end - written);
  return FileFailure(reason, fileName);
}

Failure CloseDataFile(int fd, const char* fileName) {
  if (fd < 0) return FileFailure(EBADF, fileName);
  return close(fd) == 0 ? Failure{} : FailureOf(fileName);
}
