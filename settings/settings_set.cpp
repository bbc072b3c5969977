#include <iterator>

#include "settings/settings_entries.h"

namespace {

SettingsEntry MakeKeyLine(const std::string* section, const char* key, const char* value) {
  SettingsEntry line;
  line.kind = SettingsKind::KeyLine;
  line.section = section;
  line.key = key;
  line.value = value;
  return line;
}

}  // namespace

// Only the section's first occurrence (first header up to the next header)
// is changed: its first line with the key, else a new line after its last
// key line, so that the blank and other lines closing the section stay last.
// A section not in the store is appended with its header.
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
