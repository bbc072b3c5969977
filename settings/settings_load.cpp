#include <cstdio>
#include <string>
#include <string_view>

#include "settings/settings_entries.h"
#include "settings/settings_line.h"

namespace {

const std::size_t kPieceLimit = 255;  // characters of one line piece, its line end included
const char kEndOfText = 0x1A;         // Ctrl-Z

void AppendPiece(std::string_view piece, const std::string*& section) {
  // A NUL byte ends the text of a line, as it would in a C string.
  SettingsEntry& entry = SettingsEntries().emplace_back(ParseSettingsLine(piece.substr(0, piece.find('\0'))));
  if (entry.kind == SettingsKind::Header) section = &entry.value;
  entry.section = section;
}

}  // namespace

// Appends the file's lines to the store; a file that does not open leaves it
// as it was. CR is dropped wherever it stands and Ctrl-Z ends the text.
void SettingsLoad(const char* fileName) {
  std::FILE* file = fileName == nullptr ? nullptr : std::fopen(fileName, "rb");
  if (file == nullptr) return;
  const std::list<SettingsEntry>& entries = SettingsEntries();
  const std::string* section = entries.empty() ? nullptr : entries.back().section;
  std::string piece;
  char buffer[4096];
  bool ended = false;
  std::size_t count = 0;
  while (!ended && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (std::size_t i = 0; i < count; ++i) {
      const char c = buffer[i];
      if (c == kEndOfText) {
        ended = true;
        break;
      }
      if (c == '\r') continue;
      piece.push_back(c);
      if (c == '\n' || piece.size() == kPieceLimit) {
        AppendPiece(piece, section);
        piece.clear();
      }
    }
  }
  if (!piece.empty()) AppendPiece(piece, section);
  std::fclose(file);
}
