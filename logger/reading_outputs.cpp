#include "logger/reading_outputs.h"

#include <cstdio>

#include "logger/exit_status.h"
#include "logger/journal_output.h"
#include "logger/mqtt_publish.h"
#include "logger/print_output.h"
#include "logger/textfile.h"

const ReadingOutput* const ReadingOutputs[] = {&PrintOutput, &JournalOutput, &TextfileOutput,
                                               &MqttOutput};
const int ReadingOutputCount = sizeof ReadingOutputs / sizeof ReadingOutputs[0];

bool WantsOutputs(const LoggerOptions& options) {
  for (const ReadingOutput* output : ReadingOutputs)
    if (output->Asked(options)) return true;
  return false;
}

int WriteReadingOutputs(const LoggerOptions& options, const ReadingRecord& record) {
  bool failed = false;
  for (const ReadingOutput* output : ReadingOutputs) {
    std::string why;
    if (!output->Asked(options) || output->Write(options, record, why)) continue;
    std::fprintf(stderr, "kalvlog: %s\n", why.c_str());
    failed = true;
  }
  return failed ? OutputFailedStatus : 0;
}
