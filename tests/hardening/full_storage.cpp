/*
 * Gives tests a 256 KiB tmpfs that lives as long as its object and can be written full, and checks
 * that text ends each line in CR LF.
 */
#include "tests/hardening/full_storage.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

SmallTmpfs::SmallTmpfs(const std::string& dir) : dir_(dir) {
  mkdir(dir.c_str(), 0755);
  mounted_ = mount("kalvex-hardening", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
}

SmallTmpfs::~SmallTmpfs() {
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
}

void SmallTmpfs::fill() const {
  const int fd = open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const char block[4096] = {};
  while (write(fd, block, sizeof block) > 0) {
  }
  // Byte-sized writes then take whatever space was too small for a whole 4096-byte block.
  while (write(fd, block, 1) > 0) {
  }
  close(fd);
}

bool OnlyWholeLines(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    start = end + 2;
  }
  return true;
}
