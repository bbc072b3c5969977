// kalvlog's command line. Without options the logger runs exactly as it
// always has; each option adds one way for the reading to leave the machine.
#pragma once
#include <string>

#include "app/reading_record.h"
#include "logger/mqtt_publish.h"

enum class PrintFormat { None, Text, Json };

struct LoggerOptions {
  const char* workDir = nullptr;   // -C
  const char* device = nullptr;    // -d, in place of PAL_COM1
  char name[SensorNameSize] = "";  // --name, else the host's short name
  PrintFormat print = PrintFormat::None;
  const char* journal = nullptr;  // --journal, over [Journal] File=
  const char* textfile = nullptr;
  bool mqtt = false;
  MqttPlan mqttPlan;
  bool check = false;  // --check: the sensor's report instead of a reading
};

// ProgramRunsOn, or the status to end with (help, version, a bad argument).
int ReadLoggerOptions(int argc, char** argv, LoggerOptions& options);
// Enters the working folder and sets the platform's variables: the device,
// and headless when an output option is given and CGAGRAPH is unset. Before
// anything else runs. ProgramRunsOn, or the status to end with.
int ApplyLoggerOptions(const LoggerOptions& options);
