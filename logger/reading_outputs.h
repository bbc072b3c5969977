// Where the logger's reading goes besides the data file: one row per output,
// each in a file of its own, each used only when asked for. A new output is
// a new row here and a new file; --help, the option reading and the
// kalvex.cfg keys take it from the row.
#pragma once
#include <string>

#include "app/reading_record.h"
#include "files/failure.h"
#include "logger/logger_options.h"

struct ReadingOutput {
  const char* what;  // "journal", for the messages
  const LoggerOption* options;
  int optionCount;
  // True when `options` asks for this output.
  bool (*Asked)(const LoggerOptions& options);
  // Before the reading, once options and keys are taken, asked for or not:
  // the failure of a plan that cannot work (the run ends with
  // UsageErrorStatus). nullptr when there is nothing to check.
  Failure (*Check)(const LoggerOptions& options);
  // Sends the record; the failure, worded by the program's top.
  Failure (*Write)(const LoggerOptions& options, const ReadingRecord& record);
};

// The outputs, in the order they are written.
extern const ReadingOutput* const ReadingOutputs[];
extern const int ReadingOutputCount;

// True when any output is asked for.
bool WantsOutputs(const LoggerOptions& options);
// Writes every output asked for, whichever fails; each failure is named on
// stderr. Returns 0, or OutputFailedStatus when any of them failed. Once an
// ending signal came (interrupt_signal.h) no further output is started and
// the broker's exchange is left at once: the caller is to end by the signal.
int WriteReadingOutputs(const LoggerOptions& options, const ReadingRecord& record);
