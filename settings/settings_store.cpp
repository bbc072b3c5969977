#include "settings/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/plain_file.h"
#include "files/publish_file.h"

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

// One line of a piece as read, its texts still in the piece.
struct ParsedLine {
  SettingsKind kind = SettingsKind::OtherLine;
  std::string_view name, value;
};

// The line for one piece as read (line end included).
ParsedLine ParseSettingsLine(std::string_view piece) {
  const std::string_view line = StripSettingsBlanks(piece);
  ParsedLine parsed;
  if (!line.empty() && line.front() == '[' && line.back() == ']') {
    parsed.kind = SettingsKind::Header;
    parsed.name = line.substr(1, line.size() - 2);
    return parsed;
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    parsed.value = RemoveEnclosingQuotes(line);
    return parsed;
  }
  parsed.value = RemoveEnclosingQuotes(StripSettingsBlanks(line.substr(equals + 1)));
  // A line that begins with "=" would have an empty key: it stays an other
  // line whose text is the value.
  if (equals > 0) {
    parsed.kind = SettingsKind::KeyLine;
    parsed.name = StripSettingsBlanks(line.substr(0, equals));
  }
  return parsed;
}

// A file of short lines must cost the store a small multiple of its size,
// so a line is one pointer to its texts, packed into shared blocks: its
// kind, its name and NUL, its value and NUL. Blocks never move, so texts
// handed out stay valid as lines are added; the section of a line is the
// header above it, found while walking the lines.
constexpr std::size_t TextBlockSize = 64 * 1024;

struct Store {
  std::deque<const char*> lines;  // in file order
  std::vector<std::unique_ptr<char[]>> blocks;
  char* room = nullptr;  // the free end of the newest shared block
  std::size_t roomLeft = 0;
  // Set while the store holds only the head of a file: saving it would lose
  // the rest.
  bool cut = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

char* TakeRoom(std::size_t size) {
  Store& store = TheStore();
  // A long text gets a block of its own rather than waste a shared one.
  if (size > TextBlockSize / 4) return store.blocks.emplace_back(new char[size]).get();
  if (size > store.roomLeft) {
    store.room = store.blocks.emplace_back(new char[TextBlockSize]).get();
    store.roomLeft = TextBlockSize;
  }
  char* text = store.room;
  store.room += size;
  store.roomLeft -= size;
  return text;
}

const char* KeepLine(SettingsKind kind, std::string_view name, std::string_view value) {
  char* text = TakeRoom(name.size() + value.size() + 3);
  char* p = text;
  *p++ = static_cast<char>(kind);
  p = std::copy(name.begin(), name.end(), p);
  *p++ = '\0';
  p = std::copy(value.begin(), value.end(), p);
  *p = '\0';
  return text;
}

SettingsLine LineOf(const char* text) {
  const char* name = text + 1;
  return SettingsLine{static_cast<SettingsKind>(text[0]), name, name + std::strlen(name) + 1};
}

SettingsKind KindOf(const char* text) { return static_cast<SettingsKind>(text[0]); }

// Other lines in a row share one line of the store, their texts joined by
// CR LF: they are written back the same, and a file of blank lines costs no
// line each. `otherRun` gathers the row until another kind of line ends it.
void KeepOtherRun(std::string& otherRun, bool& inRun) {
  if (inRun) TheStore().lines.push_back(KeepLine(SettingsKind::OtherLine, "", otherRun));
  otherRun.clear();
  inRun = false;
}

void AppendPiece(std::string_view piece, std::string& otherRun, bool& inRun) {
  // A NUL byte ends the text of a line, as it would in a C string.
  const ParsedLine parsed = ParseSettingsLine(piece.substr(0, piece.find('\0')));
  if (parsed.kind == SettingsKind::OtherLine) {
    if (inRun) otherRun += "\r\n";
    otherRun += parsed.value;
    inRun = true;
    return;
  }
  KeepOtherRun(otherRun, inRun);
  TheStore().lines.push_back(KeepLine(parsed.kind, parsed.name, parsed.value));
}

// The first key line with this section and key; nullptr when there is none.
const char* FindSettingsKeyLine(const char* section, const char* key) {
  if (section == nullptr || key == nullptr) return nullptr;
  const char* lineSection = nullptr;
  for (int i = 0; i < SettingsLineCount(); ++i) {
    const SettingsLine line = SettingsLineAt(i);
    if (line.kind == SettingsKind::Header) lineSection = line.name;
    if (line.kind == SettingsKind::KeyLine && lineSection != nullptr &&
        std::strcmp(lineSection, section) == 0 && std::strcmp(line.name, key) == 0)
      return line.value;
  }
  return nullptr;
}

std::string SettingsFileText() {
  std::string text;
  for (int i = 0; i < SettingsLineCount(); ++i) {
    const SettingsLine line = SettingsLineAt(i);
    switch (line.kind) {
      case SettingsKind::Header:
        text += '[';
        text += line.name;
        text += ']';
        break;
      case SettingsKind::KeyLine:
        text += line.name;
        text += '=';
        text += line.value;
        break;
      case SettingsKind::OtherLine:
        text += line.value;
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

int SettingsLineCount() { return static_cast<int>(TheStore().lines.size()); }

SettingsLine SettingsLineAt(int index) {
  return LineOf(TheStore().lines[static_cast<std::size_t>(index)]);
}

bool IsSettingsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

Failure SettingsLoad(const char* fileName) {
  if (fileName == nullptr) return FailureAs(FailureWhat::SettingsOpen, FileFailure(ENOENT, ""));
  int fd = -1;
  const Failure opening = OpenPlainFile(fileName, O_RDONLY, 0, fd);
  if (Failed(opening)) return FailureAs(FailureWhat::SettingsOpen, opening);
  std::string otherRun;
  bool inRun = false;
  std::string piece;
  char buffer[4096];
  bool ended = false;
  long total = 0;
  ssize_t count = 0;
  int readError = 0;
  while (!ended && total < SettingsSizeLimit &&
         (count = read(fd, buffer, std::min<long>(sizeof buffer, SettingsSizeLimit - total))) !=
             0) {
    if (count < 0) {
      if (errno == EINTR) continue;
      readError = errno;
      break;  // a read error is no end of the file: see below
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
        AppendPiece(piece, otherRun, inRun);
        piece.clear();
      }
    }
  }
  if (!piece.empty()) AppendPiece(piece, otherRun, inRun);
  KeepOtherRun(otherRun, inRun);
  // Only a file that goes on past the limit is cut; one of exactly the limit
  // is whole.
  const bool cut = !ended && readError == 0 && total >= SettingsSizeLimit && read(fd, buffer, 1) > 0;
  close(fd);
  // Saving either would write back only the part that was read.
  if (cut || readError != 0) TheStore().cut = true;
  if (readError != 0) return FailureAs(FailureWhat::SettingsRead, FileFailure(readError, fileName));
  if (cut) return {FailureWhat::SettingsCut, 0, fileName};
  return {};
}

const char* SettingsGetString(const char* section, const char* key, const char* defaultText) {
  const char* found = FindSettingsKeyLine(section, key);
  return found != nullptr ? found : defaultText;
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
  std::deque<const char*>& lines = TheStore().lines;
  const auto header = std::find_if(lines.begin(), lines.end(), [&](const char* text) {
    const SettingsLine line = LineOf(text);
    return line.kind == SettingsKind::Header && std::strcmp(line.name, section) == 0;
  });
  if (header == lines.end()) {
    lines.push_back(KeepLine(SettingsKind::Header, section, ""));
    lines.push_back(KeepLine(SettingsKind::KeyLine, key, value));
    return;
  }
  auto lastKeyLine = header;
  for (auto it = std::next(header); it != lines.end() && KindOf(*it) != SettingsKind::Header;
       ++it) {
    if (KindOf(*it) != SettingsKind::KeyLine) continue;
    if (std::strcmp(LineOf(*it).name, key) == 0) {
      *it = KeepLine(SettingsKind::KeyLine, key, value);
      return;
    }
    lastKeyLine = it;
  }
  lines.insert(std::next(lastKeyLine), KeepLine(SettingsKind::KeyLine, key, value));
}

Failure SettingsSave(const char* fileName) {
  if (fileName == nullptr) return FileFailure(ENOENT, "");
  if (TheStore().cut) return {FailureWhat::SettingsCut, 0, fileName};
  return ReplaceFileContents(fileName, SettingsFileText());
}

void SettingsDiscard() {
  TheStore() = Store{};
}
