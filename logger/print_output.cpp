/*
 * Provides the `--print` output: `TakePrint` turns the option's value into `options.print`,
 * `Asked` says whether a format was chosen, and `Write` prints the record as one JSON or text line
 * on standard output. The three functions and the option row form `PrintOutput`, which has no
 * `Check`.
 */
#include "logger/print_output.h"

#include <cstdio>
#include <cstring>

#include "files/failure.h"

namespace {

// `value` is null for a bare `--print`, and that gives text; success is judged by `why` staying
// empty, so `why` must come in empty.
bool TakePrint(LoggerOptions& options, const char* value, std::string& why) {
  if (value == nullptr || std::strcmp(value, "text") == 0)
    options.print = PrintFormat::Text;
  else if (std::strcmp(value, "json") == 0)
    options.print = PrintFormat::Json;
  else
    why = "--print takes text or json";
  return why.empty();
}

bool Asked(const LoggerOptions& options) { return options.print != PrintFormat::None; }

Failure Write(const LoggerOptions& options, const ReadingRecord& record) {
  char line[ReadingJsonSize];
  if (options.print == PrintFormat::Json) {
    FormatReadingJson(record, line, sizeof line);
  } else {
    char time[32];
    FormatUtcTime(record.time, time, sizeof time);
    // A fault record has no value to show, so the line carries only the time and "fault".
    if (record.fault)
      std::snprintf(line, sizeof line, "%s fault", time);
    else
      std::snprintf(line, sizeof line,
                    "%s %.1f \xC2\xB0"
                    "C",
                    time, record.reading.value);
  }
  // Any line prints at least the newline, so a count above 0 means it was written; the flush is
  // checked so that an unwritable standard output, such as a pipe whose reader left, becomes a
  // failure.
  if (std::printf("%s\n", line) > 0 && std::fflush(stdout) == 0) return {};
  return FailureAs(FailureWhat::StandardOutput, FailureOf(""));
}

const LoggerOption Options[] = {
    {'\0', "print", OptionValue::Optional, nullptr, nullptr,
     "  --print[=text|json]     print the reading on standard output\n", TakePrint},
};

}  // namespace

const ReadingOutput PrintOutput = {"print", Options, sizeof Options / sizeof Options[0],
                                   Asked,   nullptr, Write};
