// From a count and the battery levels to the normalised time, and from that
// by the thermistor law ln t = b + m / T to degrees Celsius.
#pragma once

// ln(1 - 1.11 / V), V the supply in volts from two levels in hundredths of a
// volt; negative.
double SupplyLogFactor(int levelA, int levelB);
// The count divided by -SupplyLogFactor: the same for any supply.
double NormalisedTime(double count, double supplyLogFactor);
double CelsiusFromNormalisedTime(double t, double m, double b);
// False for a value no thermometer can read: not finite, or at or below
// absolute zero (what a missing or broken m or b gives).
bool IsPossibleCelsius(double celsius);
