#include "files/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int ReasonToRefuse(mode_t mode) {
  if (S_ISREG(mode) || S_ISCHR(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : NotPlainFileError;
}

}  // namespace

int OpenPlainFile(const char* fileName, int flags, int mode) {
  const int fd = open(fileName, flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    // A pipe without a reader refuses a writer with ENXIO, which tells the
    // user nothing.
    struct stat named;
    const int openError = errno;
    errno = openError == ENXIO && stat(fileName, &named) == 0 && ReasonToRefuse(named.st_mode) != 0
                ? ReasonToRefuse(named.st_mode)
                : openError;
    return -1;
  }
  struct stat opened;
  int refusal = fstat(fd, &opened) == 0 ? ReasonToRefuse(opened.st_mode) : errno;
  if (refusal == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
  if (refusal == 0) return fd;
  close(fd);
  errno = refusal;
  return -1;
}

const char* FileErrorText(int error) {
  if (error == NotPlainFileError) return "not a regular file (a named pipe, socket or device)";
  return std::strerror(error);
}
