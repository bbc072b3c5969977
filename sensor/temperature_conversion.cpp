/*
 * Turns battery levels into a log factor, a count into a normalised time, and that time into
 * Celsius.
 */
#include "sensor/temperature_conversion.h"

#include <cmath>

namespace {
const double DsrThresholdVolts = 1.11;
const double KelvinAtZeroCelsius = 273.15;
}  // namespace

double SupplyLogFactor(int levelA, int levelB) {
  double volts = levelA / 100.0 + levelB / 100.0;
  // Levels 150 and 150 give 3.0 V and ln(0.63) ≈ -0.462, so a count of 462 normalises to about
  // 1000.
  return std::log(1.0 - DsrThresholdVolts / volts);
}

double NormalisedTime(double count, double supplyLogFactor) { return -count / supplyLogFactor; }

bool IsPossibleCelsius(double celsius) {
  return std::isfinite(celsius) && celsius > -KelvinAtZeroCelsius;
}

double CelsiusFromNormalisedTime(double t, double m, double b) {
  return m / (std::log(t) - b) - KelvinAtZeroCelsius;
}
