/*
 * Opens a named file without blocking in open(). It keeps the descriptor only if fstat shows a
 * regular file or a character device and blocking mode can be restored; otherwise it closes it and
 * returns why.
 */
#include "files/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int ReasonToRefuse(mode_t mode) {
  if (S_ISREG(mode) || S_ISCHR(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : NotPlainFileError;
}

}  // namespace

Failure OpenPlainFile(const char* fileName, int flags, int mode, int& fd) {
  fd = open(fileName, flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    // A pipe without a reader refuses a writer with ENXIO, which tells the
    // user nothing.
    Failure failure = FailureOf(fileName);
    struct stat named;
    // ENXIO is replaced by EISDIR or NotPlainFileError when stat shows the cause.
    if (failure.error == ENXIO && stat(fileName, &named) == 0 && ReasonToRefuse(named.st_mode) != 0)
      failure.error = ReasonToRefuse(named.st_mode);
    return failure;
  }
  struct stat opened;
  int refusal = fstat(fd, &opened) == 0 ? ReasonToRefuse(opened.st_mode) : errno;
  if (refusal == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
  if (refusal == 0) return {};
  close(fd);
  fd = -1;
  return FileFailure(refusal, fileName);
}
