// kalvcal: asks for two reference points (a known temperature and the
// normalised time kalvex shows for it in calibration mode) and prints the
// calibration constants m and b for section Physics of kalvex.cfg.
//
// Exit status: 0 values printed; 1 equal temperatures (or a temperature of
// 0 K), nothing printed; 2 an unknown argument; 3 an entry was not a number, its value and every
// later one taken as not-a-number; 4 a time was 0 or below, or m or b is not
// a finite number.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "calibrate/calibration.h"
#include "calibrate/console_reading.h"
#include "command_line/command_line.h"

namespace {

constexpr int ArithmeticFaultStatus = 1;
constexpr int UnreadEntryStatus = 3;
constexpr int UnusableValuesStatus = 4;

// Each prompt is on screen before the program waits for its answer.
void Ask(const char* prompt) {
  std::fputs(prompt, stdout);
  std::fflush(stdout);
}

struct NumberEntry {
  const char* prompt;
  const char* name;
  double* value;
};

// Reads the entries in turn. After the first one that fails, the rest are
// still asked but not read (a failed read would leave the bad text for them
// anyway) and hold not-a-number, so no made-up m and b can come out.
// Returns whether every entry was read.
bool ReadEntries(const NumberEntry* entries, int count) {
  bool allRead = true;
  for (int i = 0; i < count; ++i) {
    const NumberEntry& entry = entries[i];
    Ask(entry.prompt);
    *entry.value = std::numeric_limits<double>::quiet_NaN();
    if (!allRead) continue;
    const NumberReading reading = ReadNumber(stdin, entry.value);
    if (reading == NumberRead) continue;
    allRead = false;
    std::fprintf(stderr, "kalvcal: %s is %s\n", entry.name,
                 reading == NumberOutOfRange ? "out of range" : "not a number");
  }
  return allRead;
}

void AnnounceUnit(TemperatureUnit unit) {
  if (unit == Celsius) std::fputs("\n\nYou chose Centigrate as the dimension of temperature", stdout);
  if (unit == Fahrenheit) std::fputs("\n\nYou chose Fahrenheit as the dimension of temperature", stdout);
}

// printf writes a not-a-number with whatever sign bit the arithmetic left on
// it; the output always reads "nan".
double Printable(double value) { return std::isnan(value) ? std::fabs(value) : value; }

const ProgramInfo Program = {
    "kalvcal",
    "Usage: kalvcal\n"
    "Derives the calibration constants m and b of kalvex.cfg from two reference\n"
    "points: a known temperature and the normalised time kalvex shows for it in\n"
    "calibration mode. Asks for the unit (C or F; any other answer is kelvin),\n"
    "both temperatures and both times on standard input.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "Exit status: 0 values printed; 1 equal temperatures; 2 an unknown argument;\n"
    "3 an entry was not a number; 4 the values are not usable.\n"};

// Only "C" and "F" convert: a lower-case answer is taken as kelvin, as it
// always was, but the user is told, since it is rarely what was meant.
void HintAtLowerCaseUnit(const std::string& answer) {
  if (answer == "c" || answer == "f")
    std::fprintf(stderr, "kalvcal: only C and F (capitals) convert; \"%s\" is taken as kelvin\n",
                 answer.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int foundCount = 0;
  const int status = ReadCommandLine(argc, argv, Program, nullptr, 0, nullptr, &foundCount);
  if (status != ProgramRunsOn) return status;
  std::fputs("\n\n\n", stdout);
  std::fputs("Kalvex Calibration\n\n", stdout);
  Ask("Please enter the dimension of your measured temperature (C or F): ");
  const std::string answer = ReadWord(stdin);
  HintAtLowerCaseUnit(answer);
  const TemperatureUnit unit = UnitFromAnswer(answer);

  double temperature1;
  double time1;
  double temperature2;
  double time2;
  const NumberEntry entries[] = {
      {"\n\nPlease enter Temperature #1: ", "Temperature #1", &temperature1},
      {"\nPlease enter Time #1: ", "Time #1", &time1},
      {"\nPlease enter Temperature #2: ", "Temperature #2", &temperature2},
      {"\nPlease enter Time #2: ", "Time #2", &time2},
  };
  const bool allRead = ReadEntries(entries, 4);

  AnnounceUnit(unit);
  const ReferencePoint first = {ToKelvin(temperature1, unit), time1};
  const ReferencePoint second = {ToKelvin(temperature2, unit), time2};
  const Calibration calibration = ComputeCalibration(first, second);
  if (calibration.fault != NoFault) {
    std::fflush(stdout);
    std::fprintf(stderr, "Floating point error: %s.\n",
                 calibration.fault == DomainFault ? "Domain" : "Divide by 0");
    return ArithmeticFaultStatus;
  }
  std::printf("\n\nCalibration values:\nm=%e\nb=%e\n\n", Printable(calibration.m),
              Printable(calibration.b));
  if (!allRead) return UnreadEntryStatus;
  if (calibration.logarithmFailed || !std::isfinite(calibration.m) || !std::isfinite(calibration.b)) {
    std::fputs("kalvcal: these calibration values are not usable\n", stderr);
    return UnusableValuesStatus;
  }
  return 0;
}
