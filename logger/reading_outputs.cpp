#include "logger/reading_outputs.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/reading_journal.h"
#include "logger/mqtt_publish.h"
#include "logger/textfile.h"
#include "platform/display/interrupt_signal.h"
#include "platform/kit/plain_file.h"
#include "settings/settings_store.h"

namespace {

bool PrintReading(PrintFormat format, const ReadingRecord& record) {
  char line[ReadingJsonSize];
  if (format == PrintFormat::Json) {
    FormatReadingJson(record, line, sizeof line);
  } else {
    char time[32];
    FormatUtcTime(record.time, time, sizeof time);
    if (record.fault)
      std::snprintf(line, sizeof line, "%s fault", time);
    else
      std::snprintf(line, sizeof line,
                    "%s %.1f \xC2\xB0"
                    "C",
                    time, record.reading.value);
  }
  return std::printf("%s\n", line) > 0 && std::fflush(stdout) == 0;
}

void ReportWriteFailure(const char* what, const char* name, int error) {
  std::fprintf(stderr, "kalvlog: cannot write the %s %s: %s\n", what, name, FileErrorText(error));
}

}  // namespace

std::string LoggerJournal(const LoggerOptions& options) {
  if (options.journal != nullptr) return options.journal;
  const char* file = SettingsGetString("Journal", "File", nullptr);
  return file != nullptr ? file : "";
}

int WriteReadingOutputs(const LoggerOptions& options, const ReadingRecord& record,
                        const std::string& journal) {
  // Each output survives the others: a reader that went away must not kill
  // the process before the files are written, its write fails instead.
  std::signal(SIGPIPE, SIG_IGN);
  bool failed = false;
  // An ending signal stops the run between two outputs (each file is then
  // whole) or within the broker's exchange; the caller ends by it.
  if (options.print != PrintFormat::None && !Interrupted() && !PrintReading(options.print, record)) {
    ReportWriteFailure("reading to", "standard output", errno);
    failed = true;
  }
  if (!journal.empty() && !Interrupted() && !AppendJournalLine(journal.c_str(), record)) {
    ReportWriteFailure("journal", journal.c_str(), errno);
    failed = true;
  }
  if (options.textfile != nullptr && !Interrupted() && !WriteTextfile(options.textfile, record)) {
    ReportWriteFailure("metrics file", options.textfile, errno);
    failed = true;
  }
  std::string error;
  if (options.mqtt && !Interrupted() && !PublishReading(options.mqttPlan, record, error) &&
      !Interrupted()) {
    std::fprintf(stderr, "kalvlog: MQTT: %s\n", error.c_str());
    failed = true;
  }
  return failed ? OutputFailedStatus : 0;
}
