// kalvlog, the logger: one reading per start for a scheduler, appended to
// the data file, and by its options sent further: printed and to the
// journal (reading_outputs.h), a metrics file for node_exporter
// (textfile.h), an MQTT broker (mqtt_publish.h, libmosquitto opened at run
// time by mosquitto_library.h); --check reports on the sensor instead
// (sensor_check.h), and --point takes a calibration point
// (calibration_point.h).
//
// Calls the thermometer's shared parts (app/), the sensor, the settings
// store, the platform's port and its start-up checks, and the command-line
// conventions (command_line/); kalvlog_main.cpp calls it.
//
// This header: kalvlog's command line. Without options the logger runs
// exactly as it always has; each option adds one way for the reading to
// leave the machine.
#pragma once
#include <string>

#include "app/reading_record.h"
#include "calibrate/calibration_points.h"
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
  bool point = false;  // --point: a calibration point instead of a reading
  PointTemperature pointTemperature;
  const char* pointsFile = nullptr;  // --points
};

// ProgramRunsOn, or the status to end with (help, version, a bad argument).
int ReadLoggerOptions(int argc, char** argv, LoggerOptions& options);
// Enters the working folder and sets the platform's variables: the device,
// and headless when an output option is given and CGAGRAPH is unset. Before
// anything else runs. ProgramRunsOn, or the status to end with.
int ApplyLoggerOptions(const LoggerOptions& options);
