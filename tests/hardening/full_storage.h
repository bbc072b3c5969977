// Storage that refuses to grow: a small tmpfs filled to its last page, and
// the check that a data file holds whole lines only.
#pragma once
#include <string>

// Mounts a small tmpfs at `dir` (created if missing) and unmounts it when the
// object goes. mounted() is false where mounting is not permitted.
class SmallTmpfs {
 public:
  explicit SmallTmpfs(const std::string& dir);
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  // Writes a filler file until the file system has no page left.
  void fill() const;

 private:
  std::string dir_;
  bool mounted_ = false;
};

// True when the text is a sequence of lines each ending in CR LF, with
// nothing after the last one.
bool OnlyWholeLines(const std::string& text);
