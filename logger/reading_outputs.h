// Where the logger's reading goes besides the data file: standard output,
// the journal, the metrics file and the broker, each only when asked for.
#pragma once
#include <string>

#include "app/reading_record.h"
#include "logger/logger_options.h"

constexpr int OutputFailedStatus = 5;

// Writes every output asked for, whichever fails; each failure is named on
// stderr. `journal` is the journal to append to ("" for none). Returns 0,
// or OutputFailedStatus when any of them failed. Once an ending signal came
// (interrupt_signal.h) no further output is started and the broker's
// exchange is left at once: the caller is to end by the signal.
int WriteReadingOutputs(const LoggerOptions& options, const ReadingRecord& record,
                        const std::string& journal);
// The journal for this run: --journal, else [Journal] File= of the loaded
// settings, else "".
std::string LoggerJournal(const LoggerOptions& options);
