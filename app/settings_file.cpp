#include "app/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/reading_record.h"
#include "files/plain_file.h"
#include "platform/kit/later_notices.h"
#include "platform/port/port_choice.h"
#include "settings/settings_store.h"

int LoadSettingsFile() {
  const int outcome = SettingsLoad(SettingsFileName);
  // A missing file is told with missing pictures (ShowMissingFiles); an
  // unreadable one stays silent: the defaults are what the user gets then.
  if (outcome == SettingsLoadCut)
    KeepNoticeForLater(
        "kalvex.cfg: larger than 1 MiB; only its first 1 MiB is read, and "
        "settings are not saved");
  if (outcome == SettingsLoadBroken)
    KeepNoticeForLater((std::string("kalvex.cfg: cannot be read whole: ") + FileErrorText(errno) +
                        "; settings are not saved")
                           .c_str());
  if (outcome == NotPlainFileError)
    KeepNoticeForLater(
        (std::string("kalvex.cfg: ") + FileErrorText(outcome) + "; not read").c_str());
  return outcome;
}

void UseDeviceSetting() {
  const char* device = SettingsGetString(LoggerSection, LoggerDeviceKey, nullptr);
  if (std::getenv(PortVariable) != nullptr || device == nullptr || *device == '\0') return;
  setenv(PortVariable, device, 1);
  // A value the port choice cannot take leaves a port that never opens,
  // which every reading then names.
  ChoosePortFromVariable();
}

void SensorNameSetting(char* name, int size) {
  const char* setting = SettingsGetString(LoggerSection, LoggerNameKey, nullptr);
  if (setting != nullptr && SensorNameIsValid(setting))
    std::snprintf(name, static_cast<size_t>(size), "%s", setting);
  else
    HostShortName(name, size);
}
