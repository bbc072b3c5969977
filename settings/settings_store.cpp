#include "settings/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "settings/plain_file.h"
#include "settings/replace_file.h"

namespace {

const std::size_t PieceLimit = 255;  // characters of one line piece, its line end included
const char EndOfText = 0x1A;         // Ctrl-Z

std::string_view StripSettingsBlanks(std::string_view text) {
  while (!text.empty() && IsSettingsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSettingsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Drops one pair of enclosing single quotes from a text of two or more characters.
std::string_view RemoveEnclosingQuotes(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// The entry for one piece as read (line end included); its section is left
// for the caller, who knows the header above it.
SettingsEntry ParseSettingsLine(std::string_view piece) {
  const std::string_view line = StripSettingsBlanks(piece);
  SettingsEntry entry;
  if (!line.empty() && line.front() == '[' && line.back() == ']') {
    entry.kind = SettingsKind::Header;
    entry.value = line.substr(1, line.size() - 2);
    return entry;
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    entry.value = RemoveEnclosingQuotes(line);
    return entry;
  }
  entry.value = RemoveEnclosingQuotes(StripSettingsBlanks(line.substr(equals + 1)));
  // A line that begins with "=" would have an empty key: it stays an other
  // line whose text is the value.
  if (equals > 0) {
    entry.kind = SettingsKind::KeyLine;
    entry.key = StripSettingsBlanks(line.substr(0, equals));
  }
  return entry;
}

// Set while the store holds only the head of a file: saving it would lose
// the rest.
bool& StoreIsCut() {
  static bool cut = false;
  return cut;
}

// Other lines in a row share one entry, their texts joined by CR LF: they
// are written back the same, and a file of blank lines costs no entry per
// line. otherRun is that entry while the row lasts, else nullptr.
void AppendPiece(std::string_view piece, const std::string*& section, SettingsEntry*& otherRun) {
  // A NUL byte ends the text of a line, as it would in a C string.
  SettingsEntry parsed = ParseSettingsLine(piece.substr(0, piece.find('\0')));
  if (parsed.kind == SettingsKind::OtherLine && otherRun != nullptr) {
    otherRun->value += "\r\n";
    otherRun->value += parsed.value;
    return;
  }
  SettingsEntry& entry = SettingsEntries().emplace_back(std::move(parsed));
  if (entry.kind == SettingsKind::Header) section = &entry.value;
  entry.section = section;
  otherRun = entry.kind == SettingsKind::OtherLine ? &entry : nullptr;
}

// The first key line with this section and key; end() when there is none.
std::list<SettingsEntry>::iterator FindSettingsKeyLine(const char* section, const char* key) {
  std::list<SettingsEntry>& entries = SettingsEntries();
  if (section == nullptr || key == nullptr) return entries.end();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->kind == SettingsKind::KeyLine && it->section != nullptr &&
        *it->section == section && it->key == key) {
      return it;
    }
  }
  return entries.end();
}

SettingsEntry MakeKeyLine(const std::string* section, const char* key, const char* value) {
  SettingsEntry line;
  line.kind = SettingsKind::KeyLine;
  line.section = section;
  line.key = key;
  line.value = value;
  return line;
}

std::string SettingsFileText() {
  std::string text;
  for (const SettingsEntry& entry : SettingsEntries()) {
    switch (entry.kind) {
      case SettingsKind::Header:
        text += '[';
        text += entry.value;
        text += ']';
        break;
      case SettingsKind::KeyLine:
        text += entry.key;
        text += '=';
        text += entry.value;
        break;
      case SettingsKind::OtherLine:
        text += entry.value;
        break;
    }
    text += "\r\n";
  }
  return text;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

bool EndsNumber(char c) { return c == '\0' || c == ' ' || c == '\t' || c == ';'; }

int16_t LowSixteenBits(int64_t value) {
  const int64_t low = value & 0xFFFF;
  return static_cast<int16_t>(low >= 0x8000 ? low - 0x10000 : low);
}

}  // namespace

std::list<SettingsEntry>& SettingsEntries() {
  static std::list<SettingsEntry> entries;
  return entries;
}

bool IsSettingsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int SettingsLoad(const char* fileName) {
  if (fileName == nullptr) return ENOENT;
  const int fd = OpenPlainFile(fileName, O_RDONLY, 0);
  if (fd < 0) return errno;
  const std::list<SettingsEntry>& entries = SettingsEntries();
  const std::string* section = entries.empty() ? nullptr : entries.back().section;
  SettingsEntry* otherRun = nullptr;
  std::string piece;
  char buffer[4096];
  bool ended = false;
  long total = 0;
  ssize_t count = 0;
  while (!ended && total < SettingsSizeLimit &&
         (count = read(fd, buffer, std::min<long>(sizeof buffer, SettingsSizeLimit - total))) !=
             0) {
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    total += count;
    for (ssize_t i = 0; i < count; ++i) {
      const char c = buffer[i];
      if (c == EndOfText) {
        ended = true;
        break;
      }
      if (c == '\r') continue;
      piece.push_back(c);
      if (c == '\n' || piece.size() == PieceLimit) {
        AppendPiece(piece, section, otherRun);
        piece.clear();
      }
    }
  }
  if (!piece.empty()) AppendPiece(piece, section, otherRun);
  // Only a file that goes on past the limit is cut; one of exactly the limit
  // is whole.
  const bool cut = !ended && total >= SettingsSizeLimit && read(fd, buffer, 1) > 0;
  close(fd);
  if (cut) StoreIsCut() = true;
  return cut ? SettingsLoadCut : 0;
}

const char* SettingsGetString(const char* section, const char* key, const char* defaultText) {
  const auto found = FindSettingsKeyLine(section, key);
  return found == SettingsEntries().end() ? defaultText : found->value.c_str();
}

int16_t SettingsGetInt(const char* section, const char* key, int16_t defaultValue) {
  const char* text = SettingsGetString(section, key, "NAN");
  const char* p = text;
  while (IsSettingsBlank(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    base = 8;
  }
  const char* digits = p;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (; DigitValue(*p) < base; ++p) {
    magnitude = magnitude * base + DigitValue(*p);
    if (magnitude > limit) magnitude = limit;
  }
  // Without digits nothing was read, and the text itself must be empty or
  // begin with one of the enders.
  const char* end = p == digits ? text : p;
  if (!EndsNumber(*end)) return defaultValue;
  return LowSixteenBits(negative ? -magnitude : magnitude);
}

void SettingsSet(const char* section, const char* key, const char* value) {
  if (section == nullptr || key == nullptr || value == nullptr) return;
  std::list<SettingsEntry>& entries = SettingsEntries();
  auto header = entries.begin();
  while (header != entries.end() && !(header->kind == SettingsKind::Header && header->value == section)) {
    ++header;
  }
  if (header == entries.end()) {
    SettingsEntry& added = entries.emplace_back();
    added.kind = SettingsKind::Header;
    added.value = section;
    added.section = &added.value;
    entries.push_back(MakeKeyLine(&added.value, key, value));
    return;
  }
  auto lastKeyLine = header;
  for (auto it = std::next(header); it != entries.end() && it->kind != SettingsKind::Header; ++it) {
    if (it->kind != SettingsKind::KeyLine) continue;
    if (it->key == key) {
      it->value = value;
      return;
    }
    lastKeyLine = it;
  }
  entries.insert(std::next(lastKeyLine), MakeKeyLine(&header->value, key, value));
}

bool SettingsSave(const char* fileName) {
  return fileName != nullptr && !StoreIsCut() && ReplaceFileContents(fileName, SettingsFileText());
}

void SettingsDiscard() {
  SettingsEntries().clear();
  StoreIsCut() = false;
}
