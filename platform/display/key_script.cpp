/*
 * Parses one line of a key script into ignored, keys, a snapshot path or unknown.
 */
#include "platform/display/private/key_script.h"

#include <cctype>

#include "platform/display/keys.h"

namespace {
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
  // A trailing carriage return is dropped, so a file with CRLF line endings parses the same.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  KeyScriptLine result{KeyScriptLineKind::Unknown, {}, {}};
  if (line.empty() || line[0] == '#') {
    result.kind = KeyScriptLineKind::Ignored;
  } else if (StartsWith(line, "type ")) {
    result.kind = KeyScriptLineKind::Keys;
    // Control characters in the text are kept as keys, unlike text typed into the window.
    result.keys = KeysOfText(line.substr(5), true);
  } else if (StartsWith(line, "snap ") && line.size() > 5) {
    result.kind = KeyScriptLineKind::Snap;
    result.path = line.substr(5);
  } else {
    uint16_t word = 0;
    // Names are tried before hex; "0x41" gives the single word 0x0041, and more than four hex
    // digits leaves the line Unknown.
    if (KeyWordFromName(line.c_str(), &word) || ParseHexWord(line, &word)) {
      result.kind = KeyScriptLineKind::Keys;
      result.keys.push_back(word);
    }
  }
  return result;
}
