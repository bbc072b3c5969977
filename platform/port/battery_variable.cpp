/*
 * Reads PAL_BATTERY's value, two raw battery values joined by a comma, straight from the
 * environment on every call. CurrentRawBatteryValues returns a RawBatteryValues as constructed
 * whenever the variable is unset or does not parse.
 */
#include "platform/port/private/battery_variable.h"

#include <cstdlib>

namespace {
// Reads one raw value at *text and moves *text past it.
bool ParseRawValue(const char** text, uint16_t* value) {
  const char* p = *text;
  long number = 0;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') {
    number = number * 10 + (*p - '0');
    // Checked at each digit, so "65536" fails and a long run of digits cannot overflow number.
    if (number > 65535) return false;
    ++p;
  }
  *value = static_cast<uint16_t>(number);
  *text = p;
  return true;
}
}  // namespace

bool ParseBatteryVariable(const char* value, RawBatteryValues* raw) {
  RawBatteryValues parsed;
  const char* p = value;
  // The comma must follow the first value directly: "53,46" gives channel3 53 and channel5 46, but
  // "53, 46" fails. raw is written only after both values and the end check pass.
  if (!ParseRawValue(&p, &parsed.channel3) || *p++ != ',') return false;
  if (!ParseRawValue(&p, &parsed.channel5) || *p != '\0') return false;
  *raw = parsed;
  return true;
}

RawBatteryValues CurrentRawBatteryValues() {
  RawBatteryValues raw;
  const char* value = std::getenv(BatteryVariable);
  if (value != nullptr) ParseBatteryVariable(value, &raw);
  return raw;
}
