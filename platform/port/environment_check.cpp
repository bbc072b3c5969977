/*
 * Checks PAL_COM1 and PAL_BATTERY, writing a one-line message to stderr for a value that cannot be
 * used. Checking PAL_COM1 also puts the chosen port behind COM1.
 */
#include "platform/port/environment_check.h"

#include <cstdio>
#include <cstdlib>

#include "platform/port/private/battery_variable.h"
#include "platform/port/private/port_choice.h"

bool CheckSerialPortVariable() {
  if (ChoosePortFromVariable()) return true;
  std::fprintf(stderr,
               "%s=%s: not a serial device path, sim:T or sim:T+S (T in degrees Celsius "
               "above absolute zero, S degrees per reading), sim:none or sim:stuck\n",
               PortVariable, std::getenv(PortVariable));
  return false;
}

bool CheckBatteryVariable() {
  const char* value = std::getenv(BatteryVariable);
  RawBatteryValues raw;
  // An unset variable passes, and the parsed values are thrown away.
  if (value == nullptr || ParseBatteryVariable(value, &raw)) return true;
  std::fprintf(stderr,
               "%s=%s: not two raw battery values 0 to 65535 as R3,R5 (e.g. 53,46)\n",
               BatteryVariable, value);
  return false;
}
