// kalvcal: asks for two reference points (a known temperature and the
// normalised time kalvex shows for it in calibration mode) and prints the
// calibration constants m and b for section Physics of kalvex.cfg. With
// --fit it fits m and b to a file of many points instead
// (calibration_fit_run.h).
//
// Exit status: 0 values printed; 1 equal temperatures (or a temperature of
// 0 K), nothing printed; 2 an unknown argument; 3 an entry was not a number,
// its value and every later one taken as not-a-number, or m is 0 or below;
// 4 a time was 0 or below, or m or b is not a finite number.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "calibrate/calibration.h"
#include "calibrate/calibration_fit_run.h"
#include "calibrate/console_reading.h"
#include "command_line/command_line.h"

namespace {

constexpr int ArithmeticFaultStatus = 1;
constexpr int UnreadEntryStatus = 3;
constexpr int UnusableValuesStatus = 4;
constexpr int FallingLawStatus = UnsoundFitStatus;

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
    "   or: kalvcal --fit FILE [--write DIR/kalvex.cfg] [--plot FILE.png]\n"
    "Derives the calibration constants m and b of kalvex.cfg from two reference\n"
    "points: a known temperature and the normalised time kalvex shows for it in\n"
    "calibration mode. Asks for the unit (C or F; any other answer is kelvin),\n"
    "both temperatures and both times on standard input.\n"
    "\n"
    "  --fit FILE     fit m and b to all points of FILE (- for standard input),\n"
    "                 as kalvlog --point writes them, and show each residual\n"
    "  --write FILE   with --fit: put m, b and Timing into [Physics] of FILE\n"
    "  --plot FILE    with --fit: draw the points, the fit and the residuals\n"
    "                 into the PNG file FILE (needs gnuplot)\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "Exit status: 0 values printed; 1 equal temperatures; 2 an unknown argument\n"
    "or, with --fit, a line that is no point or too few points; 3 an entry was\n"
    "not a number, or m is 0 or below; 4 the values are not usable; 5 --write\n"
    "or --plot failed.\n"};

enum OptionId { Fit, Write, Plot };

const OptionSpec CalculatorOptions[] = {
    {Fit, '\0', "fit", OptionValue::Required},
    {Write, '\0', "write", OptionValue::Required},
    {Plot, '\0', "plot", OptionValue::Required},
};

// Only "C" and "F" convert: any other answer is taken as kelvin, as it
// always was, but the user is told when that is rarely what was meant: a
// lower-case letter, or a word for Celsius or Fahrenheit.
void HintAtUnitAnswer(const std::string& answer) {
  const TemperatureUnit meant = UnitMeantBy(answer);
  if (UnitFromAnswer(answer) != Kelvin || meant == Kelvin) return;
  if (answer == "c" || answer == "f") {
    std::fprintf(stderr, "kalvcal: only C and F (capitals) convert; \"%s\" is taken as kelvin\n",
                 answer.c_str());
    return;
  }
  std::fprintf(stderr,
               "kalvcal: \"%s\" is not %s: the temperatures were taken as kelvin; answer %s "
               "for %s\n",
               answer.c_str(), meant == Celsius ? "C" : "F", meant == Celsius ? "C" : "F",
               meant == Celsius ? "Celsius" : "Fahrenheit");
}

// The options' request; ProgramRunsOn or the status to end with.
int ReadFitRequest(int argc, char** argv, FitRequest* request) {
  std::vector<FoundOption> found(static_cast<size_t>(argc));
  int count = 0;
  const int status = ReadCommandLine(argc, argv, Program, CalculatorOptions,
                                     sizeof CalculatorOptions / sizeof CalculatorOptions[0],
                                     found.data(), &count);
  if (status != ProgramRunsOn) return status;
  for (int i = 0; i < count; ++i) {
    if (found[i].id == Fit) request->pointsFile = found[i].value;
    if (found[i].id == Write) request->writeFile = found[i].value;
    if (found[i].id == Plot) request->plotFile = found[i].value;
  }
  if (request->pointsFile == nullptr && (request->writeFile != nullptr || request->plotFile != nullptr))
    return RefuseArgument(Program, "--write and --plot go with --fit", nullptr);
  return ProgramRunsOn;
}

}  // namespace

int main(int argc, char** argv) {
  FitRequest request;
  const int status = ReadFitRequest(argc, argv, &request);
  if (status != ProgramRunsOn) return status;
  if (request.pointsFile != nullptr) return RunCalibrationFit(request);
  std::fputs("\n\n\n", stdout);
  std::fputs("Kalvex Calibration\n\n", stdout);
  Ask("Please enter the dimension of your measured temperature (C or F): ");
  const std::string answer = ReadWord(stdin);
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
  HintAtUnitAnswer(answer);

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
  if (calibration.m <= 0) {
    HintAtFallingLaw(calibration.m);
    return FallingLawStatus;
  }
  return 0;
}
