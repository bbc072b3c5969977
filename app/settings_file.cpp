/*
 * Loads kalvex.cfg and reads the values that both programs share. LoadSettingsFile keeps a notice
 * for later when the file was cut, unreadable or not a plain file. UseDeviceSetting passes a
 * non-empty [Logger] Device= on to the port. SensorNameSetting chooses the sensor name, and
 * SensorTimingFromText turns the timing text into a value.
 */
#include "app/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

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
  // Any other failure, such as a missing file, is returned without a notice.
  if (told) KeepNoticeForLater(FailureText(failure).c_str());
  return failure;
}

void UseDeviceSetting(const SettingsValues& settings) {
  if (settings.loggerDevice != nullptr && *settings.loggerDevice != '\0')
    UseDeviceUnlessVariableSet(settings.loggerDevice);
}

void SensorNameSetting(const SettingsValues& settings, char* name, int size) {
  // A name that fails the check, such as one with a space, falls back to the host's short name.
  if (settings.loggerName != nullptr && SensorNameIsValid(settings.loggerName))
    std::snprintf(name, static_cast<size_t>(size), "%s", settings.loggerName);
  else
    HostShortName(name, size);
}

SensorTiming SensorTimingFromText(const char* text) {
  if (text == nullptr) return SensorTiming::Count;
  while (IsSettingsBlank(*text)) ++text;
  const char* end = text;
  while (*end != '\0' && !IsSettingsBlank(*end)) ++end;
  const char* rest = end;
  while (IsSettingsBlank(*rest)) ++rest;
  // Exactly one word is accepted: "  Clock  " gives Clock, while "clocks" or "clock 2" gives
  // Count.
  const bool clock = end - text == 5 && strncasecmp(text, "clock", 5) == 0 && *rest == '\0';
  return clock ? SensorTiming::Clock : SensorTiming::Count;
}
