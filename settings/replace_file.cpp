/*
 * Replaces a file's bytes by writing them to a temporary file in the target's folder, giving it
 * the target's permission bits, flushing it and renaming it over the target. Symbolic links are
 * resolved first so that the link itself stays. A failing step removes the temporary file and
 * returns false, with the target untouched.
 */
#include "settings/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file the name finally stands for, so that a link stays a link.
std::string ResolvedTarget(const char* fileName) {
  char* resolved = realpath(fileName, nullptr);
  // A name realpath cannot resolve, such as a file not yet made, is used as given.
  if (resolved == nullptr) return fileName;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

mode_t PermissionsFor(const std::string& target) {
  struct stat old;
  if (stat(target.c_str(), &old) == 0) return old.st_mode & 07777;
  // The umask can only be read by setting it, so it is set to zero and put straight back.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const char* fileName, const std::string& bytes) {
  const std::string target = ResolvedTarget(fileName);
  const std::size_t slash = target.rfind('/');
  std::string temporary = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".settings-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && fchmod(fd, PermissionsFor(target)) == 0 && fsync(fd) == 0;
  // Close runs even after a failed write so the descriptor is not kept, and its own failure fails
  // the whole.
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}
