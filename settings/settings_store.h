// The settings store: kalvex.cfg read into memory line by line, looked up by
// section and key, changed, and written back with every other line in place.
#pragma once
#include <cstdint>
#include <string>

enum class SettingsKind { Header, KeyLine, OtherLine };

// One line of the settings file, or one that SettingsSet added.
struct SettingsEntry {
  SettingsKind kind = SettingsKind::OtherLine;
  // Name in the nearest header above (a header's own name for a header);
  // nullptr for lines above the first header, which belong to no section.
  // Points into the header entry, which the store never moves.
  const std::string* section = nullptr;
  std::string key;    // key lines only
  std::string value;  // key line: its value; header: the name; other line: its text
};

void SettingsLoad(const char* fileName);
const char* SettingsGetString(const char* section, const char* key, const char* defaultText);
int16_t SettingsGetInt(const char* section, const char* key, int16_t defaultValue);
void SettingsSet(const char* section, const char* key, const char* value);
bool SettingsSave(const char* fileName);  // true on success
void SettingsDiscard();
