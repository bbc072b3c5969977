/*
 * Returns a key line's stored value, or the given default.
 */
#include "settings/settings_entries.h"

const char* SettingsGetString(const char* section, const char* key, const char* defaultText) {
  const auto found = FindSettingsKeyLine(section, key);
  return found == SettingsEntries().end() ? defaultText : found->value.c_str();
}
