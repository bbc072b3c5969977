// The platform's own environment variables are checked once, by ScreenOpen,
// before anything is drawn or measured: a value the platform cannot use ends
// the program with a one-line message and exit status 2.
#pragma once

constexpr int BadEnvironmentExitStatus = 2;

// Each returns true when its variable is unset or usable; otherwise it writes
// one line to stderr naming the variable and the value, and returns false.
bool CheckSerialPortVariable();  // PAL_COM1
bool CheckBatteryVariable();     // PAL_BATTERY
