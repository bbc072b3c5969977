// Arbitrary bytes as a settings file: loaded, looked up, changed, saved to
// a second file and discarded. A set key must read back as set.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "settings/settings_store.h"
#include "settings/settings_values.h"

namespace {

// A fresh directory for each input, removed again at its end (libFuzzer may
// leave without running exit handlers). In memory where there is a tmpfs: a
// save flushes to disk, which on a real disk would slow the run a hundredfold.
std::string MakeWorkDirectory() {
  char inMemory[] = "/dev/shm/fuzz_settings.XXXXXX";
  char onDisk[] = "/tmp/fuzz_settings.XXXXXX";
  const char* made = mkdtemp(inMemory);
  if (made == nullptr) made = mkdtemp(onDisk);
  if (made == nullptr) std::abort();
  return made;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string directory = MakeWorkDirectory();
  const std::string input = directory + "/kalvex.cfg";
  const std::string output = directory + "/saved.cfg";
  std::FILE* file = std::fopen(input.c_str(), "wb");
  Check(file != nullptr);
  Check(std::fwrite(data, 1, size, file) == size);
  Check(std::fclose(file) == 0);

  SettingsLoad(input.c_str());
  SettingsValues values;
  TakeSettings(values);
  // Every key line's value through the integer and decimal readings.
  std::vector<std::pair<std::string, std::string>> names;
  const char* header = nullptr;
  for (int i = 0; i < SettingsLineCount(); ++i) {
    const SettingsLine line = SettingsLineAt(i);
    if (line.kind == SettingsKind::Header) header = line.name;
    if (line.kind == SettingsKind::KeyLine && header != nullptr) names.emplace_back(header, line.name);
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
  Check(!Failed(SettingsSave(output.c_str())));
  SettingsDiscard();
  SettingsLoad(output.c_str());
  SettingsDiscard();
  unlink(input.c_str());
  unlink(output.c_str());
  rmdir(directory.c_str());
  return 0;
}
