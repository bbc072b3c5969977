#include <cstdint>

#include "platform/battery.h"
#include "sensor/charge_cycle.h"
#include "sensor/sensor.h"
#include "sensor/temperature_conversion.h"

double MeasureTemperature(double m, double b, int mode, bool* sensorFault) {
  ChargeCycle cycle = RunChargeCycle();
  // Both levels on every call, after the port is closed, as 16-bit values.
  int16_t levelA = static_cast<int16_t>(ReadBatteryLevel(3));
  int16_t levelB = static_cast<int16_t>(ReadBatteryLevel(5));
  if (sensorFault != nullptr)
    *sensorFault = !cycle.portOpened || cycle.count == DsrNeverSeenCount;
  double t = NormalisedTime(cycle.count, SupplyLogFactor(levelA, levelB));
  if (mode == 1) return t;
  return CelsiusFromNormalisedTime(t, m, b);
}
