#include "platform/display/key_script.h"

#include <cctype>

#include "platform/display/character_keys.h"
#include "platform/display/cp437.h"

namespace {
// Malformed sequences yield no code point and are skipped a byte at a time.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> codePoints;
  size_t at = 0;
  while (at < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || at + more >= text.size()) {
      ++at;
      continue;
    }
    uint32_t codePoint = more == 0 ? lead : lead & (0x3F >> more);
    bool valid = true;
    for (int i = 1; i <= more; ++i) {
      const unsigned char next = static_cast<unsigned char>(text[at + i]);
      valid = valid && (next & 0xC0) == 0x80;
      codePoint = codePoint << 6 | (next & 0x3F);
    }
    if (!valid) {
      ++at;
      continue;
    }
    codePoints.push_back(codePoint);
    at += more + 1;
  }
  return codePoints;
}

// "0x" and one to four hex digits.
bool ParseHexWord(const std::string& text, uint16_t* word) {
  if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
    return false;
  unsigned value = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const unsigned char digit = static_cast<unsigned char>(text[i]);
    if (!std::isxdigit(digit)) return false;
    value = value * 16 + (std::isdigit(digit) ? digit - '0' : std::tolower(digit) - 'a' + 10);
  }
  *word = static_cast<uint16_t>(value);
  return true;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

KeyScriptLine ParseKeyScriptLine(const std::string& raw) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  KeyScriptLine result{KeyScriptLineKind::Unknown, {}, {}};
  if (line.empty() || line[0] == '#') {
    result.kind = KeyScriptLineKind::Ignored;
  } else if (StartsWith(line, "type ")) {
    result.kind = KeyScriptLineKind::Keys;
    for (uint32_t codePoint : DecodeUtf8(line.substr(5))) {
      uint8_t byte = 0;
      if (Cp437FromUnicode(codePoint, &byte)) result.keys.push_back(CharacterKeyWord(byte));
    }
  } else if (StartsWith(line, "snap ") && line.size() > 5) {
    result.kind = KeyScriptLineKind::Snap;
    result.path = line.substr(5);
  } else {
    uint16_t word = 0;
    if (KeyWordFromName(line.c_str(), &word) || ParseHexWord(line, &word)) {
      result.kind = KeyScriptLineKind::Keys;
      result.keys.push_back(word);
    }
  }
  return result;
}
