// The settings that kalvex and kalvlog take from the store, with their
// defaults, and the decimal reading of m and b.
#pragma once
#include <cstdint>

#include "sensor/sensor_reading.h"

struct SettingsValues {
  double b = 0, m = 0;
  int16_t Number = 0;
  char NumberText[7] = "";
  int16_t WriteToFile = 0, Dimension = 0;
  const char* Filename = nullptr;  // the store's own text, no copy; nullptr when missing
  int16_t ExecuteGnuplot = 0, ShowTime = 0, Delay = 0;
  char DelayText[7] = "";
  // [Physics] Timing: "clock" times the charge by the clock; absent or any
  // other value keeps the designed count.
  SensorTiming Timing = SensorTiming::Count;
};

// Reads every setting in the fixed order, then converts b and m.
void TakeSettings(SettingsValues& values);

// A decimal number after optional blanks: sign, digits with an optional point,
// optional exponent; stops at the first character that does not fit. No
// number (or nullptr) gives 0. Never depends on the process locale.
double ConvertDecimal(const char* text);
