#include "platform/port/battery.h"

#include <cstdint>

#include "platform/port/private/battery_variable.h"

namespace {
const int SecondBatteryChannel = 5;  // the BIOS's function 6001h; others 6000h
}

int ReadBatteryLevel(int channel) {
  RawBatteryValues raw = CurrentRawBatteryValues();
  uint16_t r = channel == SecondBatteryChannel ? raw.channel5 : raw.channel3;
  // The palmtop computes in 16-bit registers: the product wraps at 65536.
  uint16_t product = static_cast<uint16_t>(r * 27u);
  return static_cast<uint16_t>(product / 10u + 157u);
}
