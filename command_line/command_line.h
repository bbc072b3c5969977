// The conventions the three programs share on their command line: -h or
// --help prints the usage and ends with status 0, -V or --version the name
// and version; neither touches anything else. An argument a program does not
// know gets a one-line message on stderr and status 2.
//
// Calls the standard library only, so that a program that links nothing
// else of the system can use it; kalvex, kalvlog (logger/) and kalvcal call
// it.
#pragma once

// ReadCommandLine's result when the program goes on with its work.
constexpr int ProgramRunsOn = -1;
constexpr int UsageErrorStatus = 2;

struct ProgramInfo {
  const char* name;   // "kalvlog"
  const char* usage;  // the text of --help, lines ending in "\n"
};

enum class OptionValue { None, Required, Optional };

// An option a program knows besides -h and -V. A required value follows as
// the next argument or after "=" (long) or directly (short: -CDIR); an
// optional one only after "=".
struct OptionSpec {
  int id;
  char shortName;        // '\0' when there is none
  const char* longName;  // without the dashes; nullptr when there is none
  OptionValue value;
};

struct FoundOption {
  int id;
  const char* value;  // nullptr when none was given
};

// Reads argv[1] on. `found` has room for argc entries and receives the
// options in the order given. Returns ProgramRunsOn, or the status to end
// with once -h, -V or an unknown argument was answered.
int ReadCommandLine(int argc, char** argv, const ProgramInfo& program, const OptionSpec* options,
                    int optionCount, FoundOption* found, int* foundCount);

// "NAME: TEXT: ARGUMENT" on stderr (without ": ARGUMENT" for nullptr);
// returns UsageErrorStatus.
int RefuseArgument(const ProgramInfo& program, const char* text, const char* argument);
