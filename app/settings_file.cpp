#include "app/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/reading_record.h"
#include "files/plain_file.h"
#include "platform/base/later_notices.h"
#include "platform/port/serial_port.h"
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

void UseDeviceSetting(const SettingsValues& settings) {
  if (settings.loggerDevice != nullptr && *settings.loggerDevice != '\0')
    UseDeviceUnlessVariableSet(settings.loggerDevice);
}

void SensorNameSetting(const SettingsValues& settings, char* name, int size) {
  if (settings.loggerName != nullptr && SensorNameIsValid(settings.loggerName))
    std::snprintf(name, static_cast<size_t>(size), "%s", settings.loggerName);
  else
    HostShortName(name, size);
}
