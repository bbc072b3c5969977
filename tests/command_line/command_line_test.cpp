// The shared command-line conventions, read from argument lists.
#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Option ids, printed as the numbers 1 to 3 in Outcome.found.
enum { Flag = 1, Needs, Maybe };
// One option of each value kind. maybe has no short letter, so it can only be given as --maybe.
const OptionSpec Specs[] = {
    {Flag, 'f', "flag", OptionValue::None},
    {Needs, 'n', "needs", OptionValue::Required},
    {Maybe, '\0', "maybe", OptionValue::Optional},
};
const ProgramInfo Program = {"prog", "Usage: prog\n"};

struct Outcome {
  int status;
  std::string found;  // "id=value;" for each option, "-" for no value
};

// Prepends the program name as argv[0] and points argv into the strings of args, which live
// through the call. found has room for one option per argv entry. A null value prints as '-', so
// --needs= (empty value) and --maybe (no value) stay apart.
Outcome Read(std::vector<std::string> args) {
  args.insert(args.begin(), "prog");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::vector<FoundOption> found(argv.size());
  int count = 0;
  Outcome outcome{ReadCommandLine(static_cast<int>(argv.size()), argv.data(), Program, Specs, 3,
                                  found.data(), &count),
                  ""};
  for (int i = 0; i < count; ++i)
    outcome.found +=
        std::to_string(found[i].id) + "=" + (found[i].value ? found[i].value : "-") + ";";
  return outcome;
}

struct Case {
  std::vector<std::string> args;
  int status;
  std::string found;
};

class CommandLineCase : public ::testing::TestWithParam<Case> {};

// Output is captured so a usage error can be checked for one stderr line and empty stdout. found
// is compared only when the program is to run on.
TEST_P(CommandLineCase, ReadsAsTheConventionsSay) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome outcome = Read(GetParam().args);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.status, GetParam().status);
  if (outcome.status == ProgramRunsOn) {
    EXPECT_EQ(outcome.found, GetParam().found);
  }
  // A refusal is one line on stderr; help and version speak on stdout only.
  if (outcome.status == UsageErrorStatus) {
    EXPECT_EQ(out, "");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  if (outcome.status == 0) {
    EXPECT_EQ(err, "");
  }
}

// A value follows as the next word, right after the letter (-nb) or after '=', and a required
// value is taken even if it looks like an option. An optional value needs '=', so in '--maybe x'
// the x is a stray word. Arguments are read left to right: --help before --bogus ends with 0, the
// other order is a usage error. Words, '-', '--' and the prefix --hel are refused.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineCase,
    ::testing::Values(
        Case{{}, ProgramRunsOn, ""}, Case{{"-f", "--flag"}, ProgramRunsOn, "1=-;1=-;"},
        Case{{"-n", "a", "-nb", "--needs", "c", "--needs=d", "--needs="},
             ProgramRunsOn,
             "2=a;2=b;2=c;2=d;2=;"},
        Case{{"--maybe", "--maybe=x"}, ProgramRunsOn, "3=-;3=x;"},
        Case{{"-n", "-f"}, ProgramRunsOn, "2=-f;"},  // a required value is taken as it stands
        Case{{"-h"}, 0, ""}, Case{{"--help", "--bogus"}, 0, ""}, Case{{"-V"}, 0, ""},
        Case{{"--version"}, 0, ""}, Case{{"--bogus"}, UsageErrorStatus, ""},
        Case{{"-x"}, UsageErrorStatus, ""}, Case{{"-fx"}, UsageErrorStatus, ""},
        Case{{"--flag=1"}, UsageErrorStatus, ""}, Case{{"-n"}, UsageErrorStatus, ""},
        Case{{"--needs"}, UsageErrorStatus, ""}, Case{{"--maybe", "x"}, UsageErrorStatus, ""},
        Case{{"word"}, UsageErrorStatus, ""}, Case{{"-"}, UsageErrorStatus, ""},
        Case{{"--"}, UsageErrorStatus, ""}, Case{{"--bogus", "--help"}, UsageErrorStatus, ""},
        Case{{"--hel"}, UsageErrorStatus, ""}));

// Help prints the usage text as given; version prints the program name and KALVEX_VERSION on one
// line.
TEST(CommandLine, HelpAndVersionSayWhatTheyShould) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Read({"--help"}).status, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Usage: prog\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Read({"-V"}).status, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("prog ") + KALVEX_VERSION + "\n");
}

}  // namespace
