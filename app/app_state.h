// The thermometer as kalvex and kalvlog share it: the main screen and where
// its parts stand (main_screen.h), a reading (single_measurement.h), a
// series with its data file and plot (measurement_series.h, data_file.h,
// plot_handoff.h), the settings dialog and the About window, run by the
// key loop (key_loop.h), and kalvex.cfg read with its notices
// (settings_file.h).
//
// Calls the screen kit and the dialog manager (platform/), the sensor and
// the settings store; kalvex_main.cpp and logger/kalvlog_main.cpp call it.
//
// This header: the thermometer's state from start-up to quit.
#pragma once
#include "files/failure.h"
#include "platform/display/screen_session.h"
#include "platform/kit/screen_kit.h"
#include "settings/settings_values.h"

struct Reading {
  double value = 0;       // degrees Celsius, or the normalised time in calibration mode
  double kelvin = 0;      // value + 273.15
  double fahrenheit = 0;  // 1.8 * value + 32
};

// Room for "%3.1f" of the largest double with its unit.
constexpr int ReadingTextSize = 330;

struct ReadingTexts {
  char ValueText[ReadingTextSize] = "";
  char KelvinText[ReadingTextSize] = "";
  char FahrenheitText[ReadingTextSize] = "";
};

struct ScreenImages {
  ImageRecord TempImage;
  ImageRecord ThermoImage;
  ImageRecord BatteryImage;
  ImageRecord ProgramIcon;
};

// Why the last reading is no temperature.
enum class ReadingFault {
  None,
  SensorSilent,           // the sensor did not answer
  ImpossibleTemperature,  // not finite or at or below absolute zero: m and b are wrong
};

struct AppState {
  SettingsValues settings;
  Reading LastReading;
  bool HaveReading = false;         // nothing is measured before the first F3 or F4
  ReadingFault LastFault = ReadingFault::None;
  Failure LastPortFailure;          // why COM1 did not open for the last reading
  ReadingTexts texts;
  ScreenImages images;
};
