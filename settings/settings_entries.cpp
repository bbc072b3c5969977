/*
 * Holds the process's list of settings entries and finds a key line by comparing its section and
 * key as whole strings.
 */
#include "settings/settings_entries.h"

#include <cstring>

std::list<SettingsEntry>& SettingsEntries() {
  static std::list<SettingsEntry> entries;
  return entries;
}

std::list<SettingsEntry>::iterator FindSettingsKeyLine(const char* section, const char* key) {
  std::list<SettingsEntry>& entries = SettingsEntries();
  if (section == nullptr || key == nullptr) return entries.end();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    // Lines before any header have no section and never match.
    if (it->kind == SettingsKind::KeyLine && it->section != nullptr &&
        *it->section == section && it->key == key) {
      return it;
    }
  }
  return entries.end();
}

void SettingsDiscard() { SettingsEntries().clear(); }
