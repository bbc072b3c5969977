#include <string>

#include "settings/replace_file.h"
#include "settings/settings_entries.h"

namespace {

// Every entry as one line ending in CR LF: key lines "key=value" with no
// blanks and no quotes put back, headers "[name]", other lines their text.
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

}  // namespace

bool SettingsSave(const char* fileName) {
  return fileName != nullptr && ReplaceFileContents(fileName, SettingsFileText());
}
