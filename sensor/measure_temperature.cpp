#include <cstdint>

#include "platform/port/battery.h"
#include "sensor/charge_cycle.h"
#include "sensor/sensor.h"
#include "sensor/temperature_conversion.h"

double MeasureTemperature(double m, double b, int mode, bool* sensorFault) {
  ChargeCycle cycle = RunChargeCycle();
  // Both levels on every call, after the port is closed, as 16-bit values.
  int16_t levelA = static_cast<int16_t>(ReadBatteryLevel(3));
  int16_t levelB = static_cast<int16_t>(ReadBatteryLevel(5));
  // No port, a DSR that never rose, or one already high at the first poll
  // (the line held high, the network not discharged) measure nothing: the
  // number is kept, but the caller learns it is no temperature.
  if (sensorFault != nullptr)
    *sensorFault = !cycle.portOpened || cycle.count == DsrNeverSeenCount || cycle.count == 1.0;
  double t = NormalisedTime(cycle.count, SupplyLogFactor(levelA, levelB));
  if (mode == 1) return t;
  return CelsiusFromNormalisedTime(t, m, b);
}
