#include "calibrate/calibration.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

TemperatureUnit UnitFromAnswer(const std::string& answer) {
  if (answer == "C") return Celsius;
  if (answer == "F") return Fahrenheit;
  return Kelvin;
}

TemperatureUnit UnitMeantBy(const std::string& answer) {
  std::string word;
  for (char c : answer) word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 'a' - 'A') : c;
  // The degree sign in UTF-8 and in code page 437.
  for (const char* degree : {"\xC2\xB0", "\xF8", "deg"})
    if (word.compare(0, std::strlen(degree), degree) == 0) word.erase(0, std::strlen(degree));
  if (word == "c" || word == "celsius" || word == "centigrade" || word == "centigrate")
    return Celsius;
  if (word == "f" || word == "fahrenheit") return Fahrenheit;
  return Kelvin;
}

double ToKelvin(double temperature, TemperatureUnit unit) {
  if (unit == Celsius) return temperature + 273.15;
  if (unit == Fahrenheit) return (temperature - 32.0) * 0.5555555555555556 + 273.15;
  return temperature;
}

namespace {

// The natural logarithm with the classic runtime's report and substitutes for
// the arguments that have none, so a run goes on to print its values.
double LogarithmOrSubstitute(double x, bool* failed) {
  if (x == 0.0) {
    std::fputs("log: SING error\n", stderr);
    *failed = true;
    return -DBL_MAX;
  }
  if (x < 0.0) {
    std::fputs("log: DOMAIN error\n", stderr);
    *failed = true;
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::log(x);
}

// What a trapping division would report. A zero divisor is a fault whatever
// the dividend, also one that could not be read: equal temperatures give no
// line at all. A not-a-number divisor is no fault; its values print as such.
ArithmeticFault DivisionFault(double dividend, double divisor) {
  if (divisor != 0.0) return NoFault;
  return dividend == 0.0 ? DomainFault : DivideByZero;
}

}  // namespace

Calibration ComputeCalibration(ReferencePoint first, ReferencePoint second) {
  Calibration result = {NoFault, false, 0.0, 0.0};
  const double logFirst = LogarithmOrSubstitute(first.time, &result.logarithmFailed);
  const double logSecond = LogarithmOrSubstitute(second.time, &result.logarithmFailed);
  const double numerator = logFirst - logSecond;
  // Each step in its own order, so that m and b round exactly as the values
  // already in use do.
  result.fault = DivisionFault(1.0, first.kelvin);
  if (result.fault != NoFault) return result;
  const double inverseFirst = 1.0 / first.kelvin;
  result.fault = DivisionFault(1.0, second.kelvin);
  if (result.fault != NoFault) return result;
  const double divisor = inverseFirst - 1.0 / second.kelvin;
  result.fault = DivisionFault(numerator, divisor);
  if (result.fault != NoFault) return result;
  result.m = numerator / divisor;
  result.b = logFirst - result.m * 1.0 / first.kelvin;
  return result;
}

void HintAtFallingLaw(double m) {
  std::fprintf(stderr,
               "kalvcal: m=%e is no thermistor's: the times grow with temperature: are the "
               "columns swapped, or the unit wrong?\n",
               m);
}
