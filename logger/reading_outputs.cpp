#include "logger/reading_outputs.h"

#include <csignal>
#include <cstdio>

#include "logger/exit_status.h"
#include "logger/journal_output.h"
#include "logger/mqtt_publish.h"
#include "logger/print_output.h"
#include "logger/textfile.h"
#include "platform/base/interrupt_signal.h"

const ReadingOutput* const ReadingOutputs[] = {&PrintOutput, &JournalOutput, &TextfileOutput,
                                               &MqttOutput};
const int ReadingOutputCount = sizeof ReadingOutputs / sizeof ReadingOutputs[0];

bool WantsOutputs(const LoggerOptions& options) {
  for (const ReadingOutput* output : ReadingOutputs)
    if (output->Asked(options)) return true;
  return false;
}

int WriteReadingOutputs(const LoggerOptions& options, const ReadingRecord& record) {
  // Each output survives the others: a reader that went away must not kill
  // the process before the files are written, its write fails instead.
  std::signal(SIGPIPE, SIG_IGN);
  bool failed = false;
  for (const ReadingOutput* output : ReadingOutputs) {
    // An ending signal stops the run between two outputs (each file is then
    // whole) or within the broker's exchange; the caller ends by it.
    if (Interrupted()) break;
    if (!output->Asked(options)) continue;
    const Failure failure = output->Write(options, record);
    if (!Failed(failure) || Interrupted()) continue;
    std::fprintf(stderr, "kalvlog: %s\n", FailureText(failure).c_str());
    failed = true;
  }
  return failed ? OutputFailedStatus : 0;
}
