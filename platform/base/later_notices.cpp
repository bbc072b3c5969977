#include "platform/base/later_notices.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// A function-local static, so the notices live until WriteKeptNotices writes them.
std::vector<std::string>& Kept() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

void KeepNoticeForLater(const char* line) {
  // A linear search drops exact repeats.
  for (const auto& kept : Kept())
    if (kept == line) return;
  Kept().emplace_back(line);
}

void WriteKeptNotices() {
  for (const auto& line : Kept()) std::fprintf(stderr, "%s\n", line.c_str());
  Kept().clear();
}
