// kalvlog's exit statuses, all in one place: a scheduler sees these, and the
// usage text names them from the table below. The reasons go to stderr.
//
// When several apply: a data file that cannot even be opened gives
// DataFileStatus whatever the reading was (it fails every run); otherwise a
// sensor fault outranks a lost data-file line, which outranks a failed
// output. A setup error and a refused argument end the run before anything
// is measured or published.
#pragma once
#include "command_line/command_line.h"
#include "platform/kit/kit_allocator.h"
#include "platform/port/environment_check.h"

constexpr int NoDisplayStatus = 1;  // ScreenOpen failed: "Fatal error: Init failed ..."
// UsageErrorStatus (command_line.h): a bad argument, kalvex.cfg key or
// platform variable.
static_assert(UsageErrorStatus == BadEnvironmentExitStatus, "one status for both");
// The sensor did not answer, or the reading is no possible temperature;
// with --check, the sensor does not answer as it should.
constexpr int SensorFaultStatus = 3;
constexpr int DataFileStatus = 4;      // the data file could not be written
constexpr int OutputFailedStatus = 5;  // an output option failed
// No kalvex.cfg, or no m and b in it: nothing to make a temperature with.
constexpr int SetupErrorStatus = 6;
// OutOfMemoryExitStatus (kit_allocator.h): memory ran out.

struct ExitStatusMeaning {
  int status;
  const char* words;
};
// 0 and each status above with its short meaning, in order.
extern const ExitStatusMeaning KalvlogExitStatuses[];
extern const int KalvlogExitStatusCount;
