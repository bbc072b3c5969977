/*
 * Makes the journal one reading output: its one option stores the file name, the output counts as
 * asked whenever that name is non-empty, and each reading appends one CSV line to that file.
 */
#include "logger/journal_output.h"

#include "app/reading_journal.h"

namespace {

bool TakeJournal(LoggerOptions& options, const char* value, std::string&) {
  options.journal = value;
  return true;
}

bool Asked(const LoggerOptions& options) { return !options.journal.empty(); }

Failure Write(const LoggerOptions& options, const ReadingRecord& record) {
  Failure failure = AppendJournalLine(options.journal.c_str(), record);
  // Only on failure is the name widened with the working folder, so a relative journal name also
  // says where it was looked for.
  if (Failed(failure)) failure.name = NameWithFolder(options.journal);
  return failure;
}

const LoggerOption Options[] = {
    {'\0', "journal", OptionValue::Required, JournalSection, JournalFileKey,
     "  --journal FILE          append a CSV line to FILE ([Journal] File=)\n", TakeJournal},
};

}  // namespace

const ReadingOutput JournalOutput = {"journal", Options, sizeof Options / sizeof Options[0],
                                     Asked,     nullptr, Write};
