// PAL_BATTERY=R3,R5: the raw values that the palmtop's BIOS would return for
// battery channels 3 and 5.
#pragma once
#include <cstdint>

constexpr const char* BatteryVariable = "PAL_BATTERY";

struct RawBatteryValues {
  uint16_t channel3 = 53;  // unset: levels 300 and 281, a supply of 5.81 V
  uint16_t channel5 = 46;
};

// Two decimal numbers 0 to 65535 with a comma between them and nothing else.
bool ParseBatteryVariable(const char* value, RawBatteryValues* raw);
// The values PAL_BATTERY gives now, or the defaults when it is unset. A value
// that does not parse also gives the defaults: the programs never get that
// far, since the start-up check refuses it.
RawBatteryValues CurrentRawBatteryValues();
