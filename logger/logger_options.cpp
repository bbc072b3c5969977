#include "logger/logger_options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "command_line/command_line.h"
#include "logger/calibration_point.h"

namespace {

enum OptionId {
  WorkDir,
  Device,
  Name,
  Print,
  Journal,
  Textfile,
  Mqtt,
  MqttCafile,
  MqttCredentials,
  Check,
  Point,
  Points
};

const OptionSpec LoggerOptionSpecs[] = {
    {WorkDir, 'C', nullptr, OptionValue::Required},
    {Device, 'd', nullptr, OptionValue::Required},
    {Name, '\0', "name", OptionValue::Required},
    {Print, '\0', "print", OptionValue::Optional},
    {Journal, '\0', "journal", OptionValue::Required},
    {Textfile, '\0', "textfile", OptionValue::Required},
    {Mqtt, '\0', "mqtt", OptionValue::Required},
    {MqttCafile, '\0', "mqtt-cafile", OptionValue::Required},
    {MqttCredentials, '\0', "mqtt-credentials", OptionValue::Required},
    {Check, '\0', "check", OptionValue::None},
    {Point, '\0', "point", OptionValue::Required},
    {Points, '\0', "points", OptionValue::Required},
};

const ProgramInfo Kalvlog = {
    "kalvlog",
    "Usage: kalvlog [OPTION]...\n"
    "Takes one temperature reading, shows it, appends it to the data file that\n"
    "kalvex.cfg names, and ends. Without options it does only that.\n"
    "\n"
    "  -C DIR                  work in DIR (kalvex.cfg, images, data file)\n"
    "  -d DEVICE               the sensor's serial device, in place of PAL_COM1\n"
    "  --name NAME             the sensor's name in the outputs below\n"
    "                          (letters, digits, _ and -; default: the host's short name)\n"
    "  --print[=text|json]     print the reading on standard output\n"
    "  --journal FILE          append a CSV line to FILE (over [Journal] File=)\n"
    "  --textfile FILE         write FILE for node_exporter's textfile collector\n"
    "  --mqtt URL              publish to mqtt://HOST[:PORT] or mqtts://HOST[:PORT]\n"
    "  --mqtt-cafile FILE      trust the broker certificates that FILE signs\n"
    "  --mqtt-credentials FILE user and password on two lines (mode 0600)\n"
    "  --check                 test the sensor and its wiring, print a report and\n"
    "                          end; no reading is written anywhere\n"
    "  --point TEMPERATURE     the sensor is at TEMPERATURE (25, 25C, 77F, 298.15K):\n"
    "                          append it and the median of five normalised times to\n"
    "                          the points file for kalvcal --fit, print it and end\n"
    "  --points FILE           the points file (default: points.txt)\n"
    "  -h, --help              show this text and end\n"
    "  -V, --version           show the version and end\n"
    "\n"
    "Exit status: 0 done, 1 no display, 2 bad argument or platform variable,\n"
    "3 sensor fault (--check: the sensor does not answer as it should),\n"
    "4 data file (--point: points file) not written, 5 an output above failed.\n"};

// True when any output option is given.
bool WantsOutputs(const LoggerOptions& options) {
  return options.print != PrintFormat::None || options.journal != nullptr ||
         options.textfile != nullptr || options.mqtt;
}

}  // namespace

int ReadLoggerOptions(int argc, char** argv, LoggerOptions& options) {
  std::vector<FoundOption> found(static_cast<size_t>(argc));
  int count = 0;
  int status =
      ReadCommandLine(argc, argv, Kalvlog, LoggerOptionSpecs,
                      sizeof LoggerOptionSpecs / sizeof LoggerOptionSpecs[0], found.data(), &count);
  if (status != ProgramRunsOn) return status;
  const char* mqttUrl = nullptr;
  for (int i = 0; i < count; ++i) {
    const char* value = found[i].value;
    switch (found[i].id) {
      case WorkDir:
        options.workDir = value;
        break;
      case Device:
        options.device = value;
        break;
      case Name:
        if (!SensorNameIsValid(value))
          return RefuseArgument(Kalvlog, "a name is 1 to 64 letters, digits, _ or -", value);
        std::snprintf(options.name, sizeof options.name, "%s", value);
        break;
      case Print:
        if (value == nullptr || std::strcmp(value, "text") == 0)
          options.print = PrintFormat::Text;
        else if (std::strcmp(value, "json") == 0)
          options.print = PrintFormat::Json;
        else
          return RefuseArgument(Kalvlog, "--print takes text or json", value);
        break;
      case Journal:
        options.journal = value;
        break;
      case Textfile:
        options.textfile = value;
        break;
      case Mqtt:
        mqttUrl = value;
        break;
      case MqttCafile:
        options.mqttPlan.cafile = value;
        break;
      case MqttCredentials:
        options.mqttPlan.credentialsFile = value;
        break;
      case Check:
        options.check = true;
        break;
      case Point: {
        const TemperatureReading reading = ParsePointTemperature(value, &options.pointTemperature);
        if (reading == TemperatureReading::NotATemperature)
          return RefuseArgument(Kalvlog, "--point takes a temperature such as 25, 77F or 298.15K",
                                value);
        if (reading == TemperatureReading::NotAboveAbsoluteZero)
          return RefuseArgument(Kalvlog, "a temperature at or below absolute zero", value);
        options.point = true;
        break;
      }
      case Points:
        options.pointsFile = value;
        break;
    }
  }
  if (options.pointsFile != nullptr && !options.point)
    return RefuseArgument(Kalvlog, "--points goes with --point", nullptr);
  // A point goes to the points file alone.
  if (options.point && (options.check || WantsOutputs(options) || mqttUrl != nullptr))
    return RefuseArgument(Kalvlog, "--point takes no output option and no --check", nullptr);
  if (options.point && options.pointsFile == nullptr) options.pointsFile = DefaultPointsFile;
  if (mqttUrl != nullptr) {
    if (!ParseMqttUrl(mqttUrl, options.mqttPlan.target))
      return RefuseArgument(Kalvlog, "not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]", mqttUrl);
    options.mqtt = true;
  } else if (options.mqttPlan.cafile != nullptr || options.mqttPlan.credentialsFile != nullptr) {
    return RefuseArgument(Kalvlog, "--mqtt-cafile and --mqtt-credentials need --mqtt", nullptr);
  }
  if (options.name[0] == '\0') HostShortName(options.name, sizeof options.name);
  return ProgramRunsOn;
}

int ApplyLoggerOptions(const LoggerOptions& options) {
  if (options.workDir != nullptr && chdir(options.workDir) != 0) {
    std::fprintf(stderr, "kalvlog: cannot work in %s: %s\n", options.workDir, std::strerror(errno));
    return UsageErrorStatus;
  }
  // The platform reads its configuration from the environment only.
  if (options.device != nullptr) setenv("PAL_COM1", options.device, 1);
  if (WantsOutputs(options) && std::getenv("CGAGRAPH") == nullptr)
    setenv("CGAGRAPH", "headless", 1);
  return ProgramRunsOn;
}
