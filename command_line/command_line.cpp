/*
 * Walks argv once, left to right: -h/--help and -V/--version answer on stdout and end at once, and
 * every other argument must be an option from the caller's table. Each match is appended to
 * `found` together with its value. A refusal prints through RefuseArgument and returns its status,
 * and only a full pass returns ProgramRunsOn.
 */
#include "command_line/command_line.h"

#include <cstdio>
#include <cstring>

namespace {

const OptionSpec* FindShort(char name, const OptionSpec* options, int optionCount) {
  for (int i = 0; i < optionCount; ++i)
    if (options[i].shortName != '\0' && options[i].shortName == name) return &options[i];
  return nullptr;
}

// `name` runs up to '=' or the end.
const OptionSpec* FindLong(const char* name, size_t length, const OptionSpec* options,
                           int optionCount) {
  for (int i = 0; i < optionCount; ++i)
    if (options[i].longName != nullptr && std::strlen(options[i].longName) == length &&
        std::strncmp(options[i].longName, name, length) == 0)
      return &options[i];
  return nullptr;
}

int Answer(const char* text) {
  std::fputs(text, stdout);
  // Status 1 when stdout cannot be flushed (a closed pipe, a full disk), so a failed answer does
  // not end with 0.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int RefuseArgument(const ProgramInfo& program, const char* text, const char* argument) {
  if (argument != nullptr)
    std::fprintf(stderr, "%s: %s: %s (%s --help lists the options)\n", program.name, text, argument,
                 program.name);
  else
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", program.name, text,
                 program.name);
  return UsageErrorStatus;
}

int ReadCommandLine(int argc, char** argv, const ProgramInfo& program, const OptionSpec* options,
                    int optionCount, FoundOption* found, int* foundCount) {
  *foundCount = 0;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    // -h and -V are tested before the table, so they win wherever they stand; an argument already
    // taken as the value of the option before it (as in -C -h) never reaches this test.
    if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0)
      return Answer(program.usage);
    if (std::strcmp(argument, "-V") == 0 || std::strcmp(argument, "--version") == 0) {
      char line[200];
      // A name and version longer than the buffer are cut short by snprintf.
      std::snprintf(line, sizeof line, "%s %s\n", program.name, KALVEX_VERSION);
      return Answer(line);
    }
    const OptionSpec* option = nullptr;
    const char* value = nullptr;
    bool valueNext = false;
    // Long form needs text after "--": a bare "--" falls through to "unexpected argument", as does
    // "-" alone.
    if (argument[0] == '-' && argument[1] == '-' && argument[2] != '\0') {
      const char* name = argument + 2;
      const char* equals = std::strchr(name, '=');
      size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : std::strlen(name);
      option = FindLong(name, length, options, optionCount);
      if (option == nullptr) return RefuseArgument(program, "unknown option", argument);
      if (equals != nullptr) {
        if (option->value == OptionValue::None)
          return RefuseArgument(program, "this option takes no value", argument);
        value = equals + 1;
      }
      // An optional long value comes only after '=', so "--x=" gives an empty value while "--x"
      // gives nullptr.
      valueNext = equals == nullptr && option->value == OptionValue::Required;
    } else if (argument[0] == '-' && argument[1] != '\0' && argument[1] != '-') {
      option = FindShort(argument[1], options, optionCount);
      // Text after a short name is read as its value, so "-xy" for an option that takes none is
      // refused as unknown.
      if (option == nullptr || (argument[2] != '\0' && option->value == OptionValue::None))
        return RefuseArgument(program, "unknown option", argument);
      if (argument[2] != '\0') value = argument + 2;
      valueNext = argument[2] == '\0' && option->value == OptionValue::Required;
    } else {
      return RefuseArgument(program, "unexpected argument", argument);
    }
    if (valueNext) {
      if (i + 1 >= argc) return RefuseArgument(program, "this option needs a value", argument);
      // The next argument is taken as it stands, even when it starts with '-'.
      value = argv[++i];
    }
    found[(*foundCount)++] = FoundOption{option->id, value};
  }
  return ProgramRunsOn;
}
