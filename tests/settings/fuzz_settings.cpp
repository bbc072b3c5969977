// Arbitrary bytes as a settings file: loaded, looked up, changed, saved to
// a second file and discarded. A set key must read back as set.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "settings/settings_entries.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"

namespace {

const std::string& WorkDirectory() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz_settings.XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  return path;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = WorkDirectory() + "/kalvex.cfg";
  const std::string output = WorkDirectory() + "/saved.cfg";
  std::FILE* file = std::fopen(input.c_str(), "wb");
  Check(file != nullptr);
  Check(std::fwrite(data, 1, size, file) == size);
  Check(std::fclose(file) == 0);

  SettingsLoad(input.c_str());
  SettingsValues values;
  TakeSettings(values);
  // Every key line's value through the integer and decimal readings.
  std::vector<std::pair<std::string, std::string>> names;
  for (const SettingsEntry& entry : SettingsEntries()) {
    if (entry.kind == SettingsKind::KeyLine && entry.section != nullptr) names.emplace_back(*entry.section, entry.key);
  }
  for (const auto& [section, key] : names) {
    SettingsGetInt(section.c_str(), key.c_str(), 0);
    ConvertDecimal(SettingsGetString(section.c_str(), key.c_str(), nullptr));
  }
  SettingsSet("Series", "Number", "3");
  SettingsSet("Calibration", "ShowTime", "1");
  Check(std::strcmp(SettingsGetString("Series", "Number", nullptr), "3") == 0);
  Check(SettingsGetInt("Calibration", "ShowTime", 0) == 1);
  for (const auto& [section, key] : names) {
    SettingsSet(section.c_str(), key.c_str(), "changed");
    Check(std::strcmp(SettingsGetString(section.c_str(), key.c_str(), nullptr), "changed") == 0);
  }
  Check(SettingsSave(output.c_str()));
  SettingsDiscard();
  SettingsLoad(output.c_str());
  SettingsDiscard();
  return 0;
}
