#include "files/publish_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "files/plain_file.h"

namespace {

// The file the name finally stands for, so that a link stays a link.
std::string ResolvedTarget(const char* fileName) {
  char* resolved = realpath(fileName, nullptr);
  if (resolved == nullptr) return fileName;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// A template for mkstemp in the target's folder, under a short name of its
// own: a target name of any allowed length still leaves room for it.
std::string TemporaryBeside(const std::string& target, const char* name) {
  const std::size_t slash = target.rfind('/');
  return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + name;
}

// A name that stands for a device, a pipe or a folder (or a link to one) is
// no file to replace: the rename would turn /dev/null into a file.
bool NamesPlainFileOrNothing(const char* fileName) {
  struct stat target;
  if (stat(fileName, &target) != 0) return errno == ENOENT;
  if (S_ISREG(target.st_mode)) return true;
  errno = S_ISDIR(target.st_mode) ? EISDIR : NotPlainFileError;
  return false;
}

// The bytes at the offset, all of them; false with errno set when the file
// takes no more.
bool WriteAllAt(int fd, const std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadAll(int fd, std::string& bytes) {
  char buffer[4096];
  for (off_t offset = 0;;) {
    const ssize_t count = pread(fd, buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(count));
    offset += count;
  }
}

// As the user would be judged, root included: root may write anything, but a
// file its owner made read-only is one to leave alone, as an editor would
// without being told otherwise.
bool MayWrite(const std::string& target, const struct stat& old) {
  if (geteuid() == 0) return (old.st_mode & 0222) != 0;
  return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// Writes the file over, as an editor does where a rename would cut the file
// from its other names or cannot be done. The room is taken first, so that a
// full disk or a size limit usually fail before anything is changed; a write
// that fails later puts the old bytes back.
bool RewriteInPlace(const std::string& target, const std::string& bytes) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  std::string old;
  bool ok = ReadAll(fd, old);
  if (ok && bytes.size() > old.size()) {
    const int error = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    // Some file systems cannot reserve room: then only the writes tell.
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
      errno = error;
      ok = false;
    }
  }
  const off_t newSize = static_cast<off_t>(bytes.size());
  ok = ok && WriteAllAt(fd, bytes, 0) && ftruncate(fd, newSize) == 0 && fsync(fd) == 0;
  if (!ok) {
    const int reason = errno;
    if (WriteAllAt(fd, old, 0)) (void)!ftruncate(fd, static_cast<off_t>(old.size()));
    (void)!fsync(fd);
    errno = reason;
  }
  return close(fd) == 0 && ok;
}

// A new file beside the target, renamed over it. False with inPlaceInstead
// set where the target could still be written over: the folder takes no new
// file, the new one could not be given the old one's owner and group, or
// the target cannot be renamed over (mounted on its name).
bool ReplaceByRename(const std::string& target, const struct stat* old, const std::string& bytes,
                     bool& inPlaceInstead) {
  std::string temporary = TemporaryBeside(target, ".settings-XXXXXX");
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    inPlaceInstead = old != nullptr && (errno == EACCES || errno == EPERM);
    return false;
  }
  struct stat made;
  bool ok = fstat(fd, &made) == 0;
  if (ok && old != nullptr && (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
      fchown(fd, old->st_uid, old->st_gid) != 0) {
    inPlaceInstead = true;
    ok = false;
  }
  ok = ok && WriteAllAt(fd, bytes, 0) &&
       fchmod(fd, old != nullptr ? old->st_mode & 07777 : NewFilePermissions()) == 0 &&
       fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
    // A file mounted over its name (a container's bind mount) or on another
    // file system than its folder cannot be renamed over, only written.
    inPlaceInstead = old != nullptr && (errno == EBUSY || errno == EXDEV);
    ok = false;
  }
  if (!ok) {
    const int reason = errno;
    unlink(temporary.c_str());
    errno = reason;
  }
  return ok;
}

}  // namespace

bool PublishByRename(const char* fileName, const std::string& bytes, mode_t mode) {
  if (!NamesPlainFileOrNothing(fileName)) return false;
  std::string temporary = TemporaryBeside(fileName, ".publish-XXXXXX");
  const int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return false;
  bool written = fchmod(fd, mode) == 0 && WriteAllAt(fd, bytes, 0);
  written = close(fd) == 0 && written;
  written = written && std::rename(temporary.c_str(), fileName) == 0;
  const int reason = errno;
  if (!written) unlink(temporary.c_str());
  errno = reason;
  return written;
}

mode_t NewFilePermissions() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool ReplaceFileContents(const char* fileName, const std::string& bytes) {
  const std::string target = ResolvedTarget(fileName);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : NotPlainFileError;
    return false;
  }
  if (exists && !MayWrite(target, old)) {
    errno = EACCES;
    return false;
  }
  // A rename would leave the other names with the old contents.
  if (exists && old.st_nlink > 1) return RewriteInPlace(target, bytes);
  bool inPlaceInstead = false;
  if (ReplaceByRename(target, exists ? &old : nullptr, bytes, inPlaceInstead)) return true;
  return inPlaceInstead && RewriteInPlace(target, bytes);
}
