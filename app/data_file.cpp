#include "app/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool DataValueFor(const Reading& reading, int16_t dimension, double* value) {
  switch (dimension) {
    case 1: *value = reading.value; return true;
    case 2: *value = reading.kelvin; return true;
    case 3: *value = reading.fahrenheit; return true;
    default: return false;
  }
}

int OpenDataFile(const char* fileName, bool append) {
  if (fileName == nullptr || *fileName == '\0') return -1;
  int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  return open(fileName, mode, 0666);
}

void FormatSeriesLine(char* line, int size, int counter, double value) {
  std::snprintf(line, static_cast<size_t>(size), "%i %3.1f \r\n", counter, value);
}

void FormatLoggerLine(char* line, int size, double value) {
  std::snprintf(line, static_cast<size_t>(size), "%3.1f \r\n", value);
}

bool WriteDataLine(int fd, const char* line) {
  if (fd < 0) return false;
  size_t length = std::strlen(line);
  off_t before = lseek(fd, 0, SEEK_END);
  ssize_t written = write(fd, line, length);
  if (written == static_cast<ssize_t>(length)) return true;
  // A full disk or a size limit: leave no broken line behind. An appending
  // file may have grown by another run's line meanwhile, so only a file that
  // still ends with our piece is cut back.
  // A short write sets no errno: the storage ran out part-way.
  const int reason = written < 0 ? errno : ENOSPC;
  if (written > 0 && before >= 0 && lseek(fd, 0, SEEK_END) == before + written)
    (void)!ftruncate(fd, before);
  errno = reason;
  return false;
}

bool CloseDataFile(int fd) {
  if (fd < 0) return false;
  return close(fd) == 0;
}
