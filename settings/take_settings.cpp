/*
 * Reads the kalvex settings from the store one key at a time, with fixed sections and keys and
 * integer defaults of 0. It formats Number and Delay into their texts and converts the Physics b
 * and m texts to doubles last.
 */
#include <cstdio>

#include "settings/settings_store.h"
#include "settings/settings_values.h"

void TakeSettings(SettingsValues& values) {
  const char* bText = SettingsGetString("Physics", "b", nullptr);
  const char* mText = SettingsGetString("Physics", "m", nullptr);
  values.Number = SettingsGetInt("Series", "Number", 0);
  std::snprintf(values.NumberText, sizeof values.NumberText, "%d", values.Number);
  values.WriteToFile = SettingsGetInt("Series", "WriteToFile", 0);
  values.Dimension = SettingsGetInt("Series", "Dimension", 0);
  values.Filename = SettingsGetString("Series", "Filename", nullptr);
  values.ExecuteGnuplot = SettingsGetInt("Series", "ExecuteGnuplot", 0);
  values.ShowTime = SettingsGetInt("Calibration", "ShowTime", 0);
  values.Delay = SettingsGetInt("Series", "Delay", 0);
  std::snprintf(values.DelayText, sizeof values.DelayText, "%d", values.Delay);
  values.b = ConvertDecimal(bText);
  values.m = ConvertDecimal(mText);
}
