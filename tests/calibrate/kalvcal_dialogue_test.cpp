// kalvcal run as a process with its answers piped to standard input.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_process.h"

namespace {

// The line kalvcal prints after the last answer when the unit was C or F. A kelvin answer prints
// nothing there, so kelvin cases pass an empty unit message. Both must match the program's output
// byte for byte.
const char CelsiusMessage[] = "\n\nYou chose Centigrate as the dimension of temperature";
const char FahrenheitMessage[] = "\n\nYou chose Fahrenheit as the dimension of temperature";
// The same two points in every unit give these values, which fit ln(time) = m / T + b with T in
// kelvin: m = ln(5000 / 2500) / (1/293.15 − 1/313.15) ≈ 0.6931 / 2.1786e-4 ≈ 3181.5, and b = ln
// 2500 − m / 313.15 ≈ 7.8240 − 10.1598 ≈ −2.3358.
const char WorkedValues[] = "m=3.181543e+03\nb=-2.335759e+00\n";

// Each call starts a fresh kalvcal with the answers as its whole standard input. The 20-second
// limit ends a run that waits for more input than it was given.
ProcessRun RunCalculator(const std::string& answers) {
  ProcessPlan plan;
  plan.program = KALVCAL_PATH;
  plan.input = answers;
  plan.timeoutSeconds = 20;
  return RunProcess(plan);
}

// Everything up to and including the unit message.
std::string Dialogue(const std::string& unitMessage) {
  // The answers arrive through a pipe and are not echoed, so stdout holds only the banner and the
  // five prompts run together, followed by the unit message.
  return std::string("\n\n\nKalvex Calibration\n\n") +
         "Please enter the dimension of your measured temperature (C or F): " +
         "\n\nPlease enter Temperature #1: " + "\nPlease enter Time #1: " +
         "\nPlease enter Temperature #2: " + "\nPlease enter Time #2: " + unitMessage;
}

std::string Output(const std::string& unitMessage, const std::string& values) {
  return Dialogue(unitMessage) + "\n\nCalibration values:\n" + values + "\n";
}

struct RunCase {
  const char* name;
  const char* answers;
  const char* unitMessage;
  const char* values;  // the m= and b= lines
  const char* err;
  int exitStatus;
};

// Every case runs its own process. The case name follows each expectation, so a failure names the
// case that caused it.
void ExpectRuns(const RunCase* cases, int count) {
  for (int i = 0; i < count; ++i) {
    const RunCase& c = cases[i];
    const ProcessRun run = RunCalculator(c.answers);
    EXPECT_EQ(run.out, Output(c.unitMessage, c.values)) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name;
  }
}

// 20/40 °C, 68/104 °F and 293.15/313.15 K are the same temperatures and all print WorkedValues,
// and swapping the points gives the same line. Only capital C and F convert; any other answer is
// taken as kelvin, with a hint on stderr but status 0. Answers are whitespace-separated numbers in
// any notation, so blank lines, a single line or no final newline all read alike.
TEST(KalvcalDialogue, WorkedExampleInEveryUnitAndForm) {
  const RunCase cases[] = {
      {"celsius", "C\n20\n5000\n40\n2500\n", CelsiusMessage, WorkedValues, "", 0},
      {"fahrenheit", "F\n68\n5000\n104\n2500\n", FahrenheitMessage, WorkedValues, "", 0},
      {"kelvin", "K\n293.15\n5000\n313.15\n2500\n", "", WorkedValues, "", 0},
      {"points swapped", "C\n40\n2500\n20\n5000\n", CelsiusMessage, WorkedValues, "", 0},
      {"lower-case c is kelvin, with a hint", "c\n293.15\n5000\n313.15\n2500\n", "", WorkedValues,
       "kalvcal: only C and F (capitals) convert; \"c\" is taken as kelvin\n", 0},
      {"lower-case f too", "f\n293.15\n5000\n313.15\n2500\n", "", WorkedValues,
       "kalvcal: only C and F (capitals) convert; \"f\" is taken as kelvin\n", 0},
      {"a word is no unit, with a hint", "Celsius\n293.15\n5000\n313.15\n2500\n", "",
       WorkedValues,
       "kalvcal: \"Celsius\" is not C: the temperatures were taken as kelvin; answer C for "
       "Celsius\n",
       0},
      {"times as kalvex shows them", "\n \n C 2.0e1 5.000000e+03 +40. 2500E0", CelsiusMessage,
       WorkedValues, "", 0},
      {"all on one line without a newline", "F 68 5000 104 2500", FahrenheitMessage, WorkedValues,
       "", 0},
  };
  ExpectRuns(cases, sizeof cases / sizeof cases[0]);
}

TEST(KalvcalDialogue, ReadsTheTimeFormOfKalvexExactly) {
  // 4.716579e+03 and 4716.579 are the same number, so both give the same output. 4716.58 differs
  // only in the last digit yet changes the output, so every digit kalvex shows reaches the fit.
  const ProcessRun shown = RunCalculator("C 20 4.716579e+03 40 2500");
  const ProcessRun typed = RunCalculator("C 20 4716.579 40 2500");
  EXPECT_EQ(shown.exitStatus, 0);
  EXPECT_EQ(shown.out, typed.out);
  EXPECT_NE(shown.out, RunCalculator("C 20 4716.58 40 2500").out);
}

// A time without a logarithm is reported and its substitute carried through;
// the values printed are not for kalvex.cfg, and the status says so.
TEST(KalvcalDialogue, TimesOfZeroAndBelowReportTheLogarithm) {
  // Each log message comes first on stderr, then this line, and the run ends with status 4.
  const char Unusable[] = "kalvcal: these calibration values are not usable\n";
  const std::string sing = std::string("log: SING error\n") + Unusable;
  const std::string domain = std::string("log: DOMAIN error\n") + Unusable;
  const std::string twice = std::string("log: SING error\nlog: SING error\n") + Unusable;
  // A zero first time makes ln 0 drive m to −inf, and b taken at the second point, ln 2500 − m /
  // 313.15, becomes +inf. With both times zero the two log substitutes cancel, so m = 0 and b is
  // the substitute itself, the most negative finite double. A negative time has no real logarithm,
  // so m and b are nan.
  const RunCase cases[] = {
      {"first time zero", "C 20 0 40 2500", CelsiusMessage, "m=-inf\nb=inf\n", sing.c_str(), 4},
      {"second time zero", "C 20 5000 40 0", CelsiusMessage, "m=inf\nb=-inf\n", sing.c_str(), 4},
      {"negative time", "C 20 -5000 40 2500", CelsiusMessage, "m=nan\nb=nan\n", domain.c_str(), 4},
      {"both times zero", "C 20 0 40 0", CelsiusMessage, "m=0.000000e+00\nb=-1.797693e+308\n",
       twice.c_str(), 4},
  };
  ExpectRuns(cases, sizeof cases / sizeof cases[0]);
}

struct FaultCase {
  const char* name;
  const char* answers;
  const char* unitMessage;
  const char* err;
};

// These stop right after the dialogue with status 1. Equal kelvin temperatures divide by zero (20
// °C twice, 68 °F twice), and so does −273.15 °C, which is 0 K. Equal times as well give zero over
// zero, reported as Domain. An unreadable time still lets the division be reached.
TEST(KalvcalDialogue, EqualTemperaturesEndWithoutValues) {
  const FaultCase cases[] = {
      {"equal temperatures", "C 20 5000 20 2500", CelsiusMessage,
       "Floating point error: Divide by 0.\n"},
      {"equal after conversion", "F 68 5000 68.0 2500", FahrenheitMessage,
       "Floating point error: Divide by 0.\n"},
      {"equal times as well", "K 300 5000 300 5000", "", "Floating point error: Domain.\n"},
      {"absolute zero", "C -273.15 5000 40 2500", CelsiusMessage,
       "Floating point error: Divide by 0.\n"},
      {"equal temperatures, time unreadable", "C 20 5000 20 x", CelsiusMessage,
       "kalvcal: Time #2 is not a number\nFloating point error: Divide by 0.\n"},
      {"equal temperatures, times zero", "C 20 0 20 0", CelsiusMessage,
       "log: SING error\nlog: SING error\nFloating point error: Domain.\n"},
  };
  for (const FaultCase& c : cases) {
    const ProcessRun run = RunCalculator(c.answers);
    EXPECT_EQ(run.out, Dialogue(c.unitMessage)) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
  }
}

// A failed read leaves its text unread, so that entry and every later one
// are not-a-number: no made-up m and b, and the first bad entry is named.
TEST(KalvcalDialogue, UnreadableEntriesGiveNotANumber) {
  // Every case here ends with status 3. 1e400 overflows a double and is reported as out of range
  // rather than as not a number.
  const char Nan[] = "m=nan\nb=nan\n";
  // Reading goes token by token. '68x' reads 68 and leaves x, so Time #1 fails. '20e' fails whole
  // at Temperature #1. '40,5' reads 40, and Time #2 then meets ',5'. A typed nan is refused, and
  // empty input fails at the first entry without a unit message.
  const RunCase cases[] = {
      {"empty input", "", "", Nan, "kalvcal: Temperature #1 is not a number\n", 3},
      {"only the unit", "C\n", CelsiusMessage, Nan, "kalvcal: Temperature #1 is not a number\n",
       3},
      {"junk time", "C 20 abc 40 2500", CelsiusMessage, Nan, "kalvcal: Time #1 is not a number\n",
       3},
      {"junk after a number", "F 68x 5000 104 2500", FahrenheitMessage, Nan,
       "kalvcal: Time #1 is not a number\n", 3},
      {"input ends early", "C 20 5000 40", CelsiusMessage, Nan,
       "kalvcal: Time #2 is not a number\n", 3},
      {"decimal comma", "C 20 5000 40,5 2500", CelsiusMessage, Nan,
       "kalvcal: Time #2 is not a number\n", 3},
      {"exponent without digits", "C 20e 5000 40 2500", CelsiusMessage, Nan,
       "kalvcal: Temperature #1 is not a number\n", 3},
      {"not a number typed as such", "K nan 5000 300 2500", "", Nan,
       "kalvcal: Temperature #1 is not a number\n", 3},
      {"binary junk", "\x01\xFF\x80 \x00\x1A", "", Nan,
       "kalvcal: Temperature #1 is not a number\n", 3},
      {"too large", "C 20 5000 1e400 2500", CelsiusMessage, Nan,
       "kalvcal: Temperature #2 is out of range\n", 3},
  };
  ExpectRuns(cases, sizeof cases / sizeof cases[0]);
}

}  // namespace
