// kalvcal, the calibration calculator: it asks for two reference points (a
// known temperature and the normalised time kalvex shows for it) and prints
// the constants m and b of ln t = b + m / T for kalvex.cfg. The answers are
// read by console_reading.h. With --fit it fits m and b to a file of many
// points instead (calibration_fit_run.h): the file's lines in
// calibration_points.h, which kalvlog --point writes, the least squares in
// calibration_fit.h, the picture in calibration_plot.h.
//
// Stands alone: calls only the standard library and libm, no part of the
// platform; kalvcal_main.cpp and the points file call it. Only --fit's
// --write and --plot call the settings store and files/, to write a file
// whole.
//
// This header: m and b from two reference points, and the conversion of the
// entered temperatures to kelvin.
#pragma once
#include <string>

enum TemperatureUnit { Celsius, Fahrenheit, Kelvin };

// Only the exact answers "C" and "F" choose a unit; anything else is kelvin.
TemperatureUnit UnitFromAnswer(const std::string& answer);

// The unit a user likely meant by the answer, though only "C" and "F" choose
// one: "celsius", "Centigrade", "°C", "fahrenheit", "degF" and the like in
// any case; Kelvin for anything else.
TemperatureUnit UnitMeantBy(const std::string& answer);

double ToKelvin(double temperature, TemperatureUnit unit);

// The arithmetic faults that end the calculator before it prints values.
enum ArithmeticFault { NoFault, DivideByZero, DomainFault };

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

// For an m of 0 or below, which no thermistor network gives: a line on
// standard error asking what was likely mixed up.
void HintAtFallingLaw(double m);
