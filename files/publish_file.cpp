#include "files/publish_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>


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
Failure NamesPlainFileOrNothing(const char* fileName) {
  struct stat target;
  if (stat(fileName, &target) != 0) return errno == ENOENT ? Failure{} : FailureOf(fileName);
  if (S_ISREG(target.st_mode)) return {};
  return FileFailure(S_ISDIR(target.st_mode) ? EISDIR : NotPlainFileError, fileName);
}

// The bytes at the offset, all of them; else why the file takes no more.
Failure WriteAllAt(int fd, const std::string& bytes, off_t offset, const std::string& name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return FailureOf(name);
    if (written == 0) return FileFailure(ENOSPC, name);
    done += static_cast<std::size_t>(written);
  }
  return {};
}

Failure ReadAll(int fd, std::string& bytes, const std::string& name) {
  char buffer[4096];
  for (off_t offset = 0;;) {
    const ssize_t count = pread(fd, buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return FailureOf(name);
    if (count == 0) return {};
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

// The first failure of a row of steps: each runs only while none failed.
bool StillWell(const Failure& failure) { return !Failed(failure); }

// Writes the file over, as an editor does where a rename would cut the file
// from its other names or cannot be done. The room is taken first, so that a
// full disk or a size limit usually fail before anything is changed; a write
// that fails later puts the old bytes back.
Failure RewriteInPlace(const std::string& target, const std::string& bytes) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return FailureOf(target);
  std::string old;
  Failure failure = ReadAll(fd, old, target);
  if (StillWell(failure) && bytes.size() > old.size()) {
    const int error = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    // Some file systems cannot reserve room: then only the writes tell.
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) failure = FileFailure(error, target);
  }
  if (StillWell(failure)) failure = WriteAllAt(fd, bytes, 0, target);
  if (StillWell(failure) && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
    failure = FailureOf(target);
  if (StillWell(failure) && fsync(fd) != 0) failure = FailureOf(target);
  if (Failed(failure)) {
    if (!Failed(WriteAllAt(fd, old, 0, target))) (void)!ftruncate(fd, static_cast<off_t>(old.size()));
    (void)!fsync(fd);
  }
  if (close(fd) != 0 && StillWell(failure)) failure = FailureOf(target);
  return failure;
}

// A new file beside the target, renamed over it. A failure with
// inPlaceInstead set where the target could still be written over: the
// folder takes no new file, the new one could not be given the old one's
// owner and group, or the target cannot be renamed over (mounted on its
// name).
Failure ReplaceByRename(const std::string& target, const struct stat* old,
                        const std::string& bytes, bool& inPlaceInstead) {
  std::string temporary = TemporaryBeside(target, ".settings-XXXXXX");
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    inPlaceInstead = old != nullptr && (errno == EACCES || errno == EPERM);
    return FailureOf(target);
  }
  Failure failure;
  struct stat made;
  if (fstat(fd, &made) != 0) failure = FailureOf(target);
  if (StillWell(failure) && old != nullptr &&
      (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
      fchown(fd, old->st_uid, old->st_gid) != 0) {
    inPlaceInstead = true;
    failure = FailureOf(target);
  }
  if (StillWell(failure)) failure = WriteAllAt(fd, bytes, 0, target);
  if (StillWell(failure) &&
      fchmod(fd, old != nullptr ? old->st_mode & 07777 : NewFilePermissions()) != 0)
    failure = FailureOf(target);
  if (StillWell(failure) && fsync(fd) != 0) failure = FailureOf(target);
  if (close(fd) != 0 && StillWell(failure)) failure = FailureOf(target);
  if (StillWell(failure) && std::rename(temporary.c_str(), target.c_str()) != 0) {
    // A file mounted over its name (a container's bind mount) or on another
    // file system than its folder cannot be renamed over, only written.
    inPlaceInstead = old != nullptr && (errno == EBUSY || errno == EXDEV);
    failure = FailureOf(target);
  }
  if (Failed(failure)) unlink(temporary.c_str());
  return failure;
}

}  // namespace

Failure PublishByRename(const char* fileName, const std::string& bytes, mode_t mode) {
  Failure failure = NamesPlainFileOrNothing(fileName);
  if (Failed(failure)) return failure;
  std::string temporary = TemporaryBeside(fileName, ".publish-XXXXXX");
  const int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return FailureOf(fileName);
  if (fchmod(fd, mode) != 0) failure = FailureOf(fileName);
  if (StillWell(failure)) failure = WriteAllAt(fd, bytes, 0, fileName);
  if (close(fd) != 0 && StillWell(failure)) failure = FailureOf(fileName);
  if (StillWell(failure) && std::rename(temporary.c_str(), fileName) != 0)
    failure = FailureOf(fileName);
  if (Failed(failure)) unlink(temporary.c_str());
  return failure;
}

mode_t NewFilePermissions() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

Failure ReplaceFileContents(const char* fileName, const std::string& bytes) {
  const std::string target = ResolvedTarget(fileName);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode))
    return FileFailure(S_ISDIR(old.st_mode) ? EISDIR : NotPlainFileError, fileName);
  if (exists && !MayWrite(target, old)) return FileFailure(EACCES, fileName);
  // A rename would leave the other names with the old contents.
  Failure failure;
  if (exists && old.st_nlink > 1) {
    failure = RewriteInPlace(target, bytes);
  } else {
    bool inPlaceInstead = false;
    failure = ReplaceByRename(target, exists ? &old : nullptr, bytes, inPlaceInstead);
    if (Failed(failure) && inPlaceInstead) failure = RewriteInPlace(target, bytes);
  }
  if (Failed(failure)) failure.name = fileName;  // as the user named it, not its link's target
  return failure;
}
