// The calibration constants m and b of ln t = b + m / T from two reference
// points, and the conversion of the entered temperatures to kelvin.
#pragma once
#include <string>

enum TemperatureUnit { kCelsius, kFahrenheit, kKelvin };

// Only the exact answers "C" and "F" choose a unit; anything else is kelvin.
TemperatureUnit UnitFromAnswer(const std::string& answer);

double ToKelvin(double temperature, TemperatureUnit unit);

// The arithmetic faults that end the calculator before it prints values.
enum ArithmeticFault { kNoFault, kDivideByZero, kDomainFault };

struct ReferencePoint {
  double kelvin;
  double time;  // normalised time as kalvex shows it in calibration mode
};

struct Calibration {
  ArithmeticFault fault;
  bool logarithmFailed;  // a time was 0 or below; m and b rest on a substitute
  double m;
  double b;
};

// Writes "log: SING error" or "log: DOMAIN error" to standard error for each
// time that has no logarithm.
Calibration ComputeCalibration(ReferencePoint first, ReferencePoint second);
