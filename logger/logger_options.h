// kalvlog, the logger: one reading per start for a scheduler, appended to
// the data file, and by its options sent further: each output is one row of
// reading_outputs.h in a file of its own (print_output.h, journal_output.h,
// textfile.h, mqtt_publish.h with libmosquitto opened at run time by
// mosquitto_library.h); --check reports on the sensor instead
// (sensor_check.h), and --point takes a calibration point
// (calibration_point.h); exit_status.h holds the statuses.
//
// Calls the thermometer's shared parts (app/), the sensor, the settings
// store, the file publishing of files/, the platform's port and its start-up
// checks, and the command-line conventions (command_line/);
// kalvlog_main.cpp calls it.
//
// This header: kalvlog's options, from the command line and from the
// [Logger] section of kalvex.cfg. Without either the logger runs exactly as
// it always has; each option adds one way for the reading to leave the
// machine. The command line wins over the file, key by key.
#pragma once
#include <string>
#include <vector>

#include "app/reading_record.h"
#include "calibrate/calibration_points.h"
#include "command_line/command_line.h"
#include "files/failure.h"
#include "logger/mqtt_publish.h"
#include "settings/settings_values.h"

enum class PrintFormat { None, Text, Json };

struct LoggerOption;

struct LoggerOptions {
  std::string workDir;             // -C
  std::string device;              // -d
  bool deviceGiven = false;        // -d: over PAL_COM1 and [Logger] Device=
  char name[SensorNameSize] = "";  // --name, else Name=, else the host's short name
  PrintFormat print = PrintFormat::None;
  std::string journal;   // --journal, else [Journal] File=; "" for none
  std::string textfile;  // "" for none
  bool mqtt = false;
  MqttPlan mqttPlan;
  bool check = false;  // --check: the sensor's report instead of a reading
  bool point = false;  // --point: a calibration point instead of a reading
  PointTemperature pointTemperature;
  const char* pointsFile = nullptr;  // --points
  // The options the command line gave, which their keys do not override.
  std::vector<const LoggerOption*> fromCommandLine;
};

// One option of kalvlog, with the kalvex.cfg key that sets it when the
// command line does not.
struct LoggerOption {
  char shortName;        // '\0' when there is none
  const char* longName;  // nullptr when there is none
  OptionValue value;     // None, Required or Optional
  const char* section;   // nullptr when no key sets it
  const char* key;
  const char* usage;  // its lines of --help, each ending in "\n"
  // Takes a value (nullptr for an option without one) into `options`.
  // False with the reason in `why`, for a value that cannot be used.
  bool (*Take)(LoggerOptions& options, const char* value, std::string& why);
};

// Reads the command line into `options`; an option that takes a value may
// be given once. ProgramRunsOn, or the status to end with (help, version, a
// bad argument).
int ReadLoggerOptions(int argc, char** argv, LoggerOptions& options);
// Enters -C's folder, where relative names of the command line and of
// kalvex.cfg are then taken, and loads kalvex.cfg (SettingsLoad's failure
// in `settingsFailure`). The folder's failure, after which the run ends
// with UsageErrorStatus.
Failure EnterWorkFolder(const LoggerOptions& options, Failure* settingsFailure);
// The keys of the loaded settings for every option the command line did not
// give, then each output's own check (a file it will need, an option that
// needs another). ProgramRunsOn, or UsageErrorStatus with the key or the
// reason named on stderr.
int TakeLoggerSettings(LoggerOptions& options, const SettingsValues& settings);
// Sets the platform's variables: the device, and headless when an output is
// asked for and CGAGRAPH is unset. Before the screen opens.
void ApplyLoggerOptions(const LoggerOptions& options, const SettingsValues& settings);
// "NAME" for an absolute name, "NAME in FOLDER" for a relative one, FOLDER
// being the working folder where it was looked for.
std::string NameWithFolder(const std::string& name);
