// kalvex.cfg as kalvex and kalvlog take it: loaded, with a notice for the
// user when it was refused or read only in part; and the two keys of its
// [Logger] section that both programs read (kalvlog's other keys are in
// logger/logger_options.cpp).
#pragma once
#include "files/failure.h"
#include "sensor/sensor_reading.h"
#include "settings/settings_values.h"

// The settings file, in the working folder.
constexpr const char* SettingsFileName = "kalvex.cfg";

// The section that sets kalvlog up, opt-in like [Journal].
constexpr const char* LoggerSection = "Logger";
// The sensor's serial device, taken when neither -d nor PAL_COM1 names one.
constexpr const char* LoggerDeviceKey = "Device";
// The sensor's name in the journal and kalvlog's outputs.
constexpr const char* LoggerNameKey = "Name";

// SettingsLoad of SettingsFileName; the notice waits until the display is given
// back, so that it does not spoil the screen. Returns SettingsLoad's failure.
Failure LoadSettingsFile();
// [Logger] Device= of the loaded settings made the port behind COM1 when
// PAL_COM1 is unset. The platform reads the port from PAL_COM1 alone, so
// the key is given to it there.
void UseDeviceSetting(const SettingsValues& settings);
// [Logger] Name= of the loaded settings when it is a sensor name, else the
// host's short name.
void SensorNameSetting(const SettingsValues& settings, char* name, int size);
// [Physics] Timing's text (SettingsValues::timingText, nullptr when
// missing): "clock", in any case and between the settings file's blanks, is
// Clock; anything else counts.
SensorTiming SensorTimingFromText(const char* text);
