#include "app/settings_file.h"

#include <cstdio>
#include <cstdlib>

#include "app/reading_record.h"
#include "platform/base/later_notices.h"
#include "platform/port/serial_port.h"
#include "settings/settings_store.h"

Failure LoadSettingsFile() {
  const Failure failure = SettingsLoad(SettingsFileName);
  // A missing file is told with missing pictures (ShowMissingFiles); an
  // unreadable one stays silent: the defaults are what the user gets then.
  const bool told = failure.what == FailureWhat::SettingsCut ||
                    failure.what == FailureWhat::SettingsRead ||
                    (failure.what == FailureWhat::SettingsOpen && failure.error == NotPlainFileError);
  if (told) KeepNoticeForLater(FailureText(failure).c_str());
  return failure;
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
