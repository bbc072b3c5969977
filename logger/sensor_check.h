// kalvlog --check: runs the sensor's port through its paces and prints a
// short report for the person who built or wired the sensor: the device,
// the discharge, one charge, five readings in a row, and the temperature
// that kalvex.cfg's m and b make of them. Each line says what was seen and,
// where something is wrong, the likely cause. Writes no file.
//
// Calls the sensor's steps and the platform's port, battery and start-up
// checks; logger/kalvlog_main.cpp calls it.
#pragma once
#include <cstdio>

#include "logger/exit_status.h"
#include "settings/settings_values.h"

// How many readings the repeatability line takes.
constexpr int CheckReadings = 5;

// The report on `out`, with kalvex.cfg's m, b and timing as kalvlog took
// them (`settings`). Returns 0 when the sensor answers as a sensor
// should, SensorFaultStatus when it does not, BadEnvironmentExitStatus for
// a platform variable it cannot use.
int RunSensorCheck(std::FILE* out, const SettingsValues& settings);
