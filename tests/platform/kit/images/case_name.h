// Test names made from the cases' descriptions, so that a failing case
// names itself in the test list.
#pragma once
#include <cctype>
#include <string>

// "a file cut short" becomes "AFileCutShort".
inline std::string CaseName(const char* what) {
  std::string name;
  bool wordStart = true;
  for (const char* c = what; *c; ++c) {
    const unsigned char letter = static_cast<unsigned char>(*c);
    if (!std::isalnum(letter)) {
      wordStart = true;
      continue;
    }
    name += static_cast<char>(wordStart ? std::toupper(letter) : letter);
    wordStart = false;
  }
  return name;
}
