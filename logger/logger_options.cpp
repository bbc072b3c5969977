/*
 * Reads kalvlog's options from the command line, then from kalvex.cfg, into one LoggerOptions.
 * Every option (the general ones, each reading output's, --check and the point options) sits in
 * one list built once; its order gives the --help text and the ids handed to the command-line
 * reader. ReadLoggerOptions runs each given option through its Take function and records which
 * were given. TakeLoggerSettings later fills the rest from their keys through the same Take
 * functions, so the command line wins key by key. main calls ReadLoggerOptions, EnterWorkFolder,
 * TakeLoggerSettings (skipped for a point), then ApplyLoggerOptions.
 */
#include "logger/logger_options.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/settings_file.h"
#include "logger/calibration_point.h"
#include "logger/exit_status.h"
#include "logger/reading_outputs.h"
#include "platform/port/serial_port.h"
#include "settings/settings_store.h"

namespace {

bool TakeWorkDir(LoggerOptions& options, const char* value, std::string&) {
  options.workDir = value;
  return true;
}

// Only from the command line: Device= is read by UseDeviceSetting.
bool TakeDevice(LoggerOptions& options, const char* value, std::string&) {
  options.device = value;
  options.deviceGiven = true;
  return true;
}

bool TakeName(LoggerOptions& options, const char* value, std::string& why) {
  if (!SensorNameIsValid(value)) {
    why = "a name is 1 to 64 letters, digits, _ or -";
    return false;
  }
  // The name has passed SensorNameIsValid; snprintf still bounds the copy by the array and ends it
  // with a terminator.
  std::snprintf(options.name, sizeof options.name, "%s", value);
  return true;
}

bool TakeCheck(LoggerOptions& options, const char*, std::string&) {
  options.check = true;
  return true;
}

// Both refusals leave options.point false, so a failed --point never counts as a point.
bool TakePoint(LoggerOptions& options, const char* value, std::string& why) {
  const TemperatureReading reading = ParsePointTemperature(value, &options.pointTemperature);
  if (reading == TemperatureReading::NotATemperature)
    why = "--point takes a temperature such as 25, 77F or 298.15K";
  if (reading == TemperatureReading::NotAboveAbsoluteZero)
    why = "a temperature at or below absolute zero";
  options.point = reading == TemperatureReading::Read;
  return options.point;
}

bool TakePoints(LoggerOptions& options, const char* value, std::string&) {
  options.pointsFile = value;
  return true;
}

// The options that are no output; Device= is read by UseDeviceSetting,
// which kalvex shares.
const LoggerOption GeneralOptions[] = {
    {'C', nullptr, OptionValue::Required, nullptr, nullptr,
     "  -C DIR                  work in DIR (kalvex.cfg, images, data file); relative\n"
     "                          names, given here or in kalvex.cfg, are taken in DIR\n",
     TakeWorkDir},
    {'d', nullptr, OptionValue::Required, nullptr, nullptr,
     "  -d DEVICE               the sensor's serial device, over PAL_COM1 and\n"
     "                          [Logger] Device=\n",
     TakeDevice},
    {'\0', "name", OptionValue::Required, LoggerSection, LoggerNameKey,
     "  --name NAME             the sensor's name in the outputs below\n"
     "                          (letters, digits, _ and -; default: the host's short name)\n",
     TakeName},
};
// Kept apart from the arrays so that AllOptions can put --check after every output's options.
const LoggerOption CheckOption = {
    '\0',
    "check",
    OptionValue::None,
    nullptr,
    nullptr,
    "  --check                 test the sensor and its wiring, print a report and\n"
    "                          end; no reading is written anywhere\n",
    TakeCheck};
const LoggerOption PointOptions[] = {
    {'\0', "point", OptionValue::Required, nullptr, nullptr,
     "  --point TEMPERATURE     the sensor is at TEMPERATURE (25, 25C, 77F, 298.15K):\n"
     "                          append it and the median of five normalised times to\n"
     "                          the points file for kalvcal --fit, print it and end\n",
     TakePoint},
    {'\0', "points", OptionValue::Required, nullptr, nullptr,
     "  --points FILE           the points file (default: points.txt)\n", TakePoints},
};

// Why the calibration point's options cannot be taken as given, or nullptr.
// A point goes to the points file alone.
const char* PointOptionsProblem(const LoggerOptions& options) {
  // pointsFile is still nullptr unless --points was given, because the default is filled in only
  // after this check.
  if (options.pointsFile != nullptr && !options.point) return "--points goes with --point";
  // A point writes only to the points file, so any output option or --check beside it is refused,
  // not ignored.
  if (options.point && (options.check || WantsOutputs(options)))
    return "--point takes no output option and no --check";
  return nullptr;
}

// Every option in the order of --help: the general ones, each output's,
// --check, --point and --points.
const std::vector<const LoggerOption*>& AllOptions() {
  // Built on the first call and kept; the pointers stay valid because every option lives in a
  // static array or constant.
  static std::vector<const LoggerOption*> all;
  if (!all.empty()) return all;
  for (const LoggerOption& option : GeneralOptions) all.push_back(&option);
  for (int i = 0; i < ReadingOutputCount; ++i)
    for (int j = 0; j < ReadingOutputs[i]->optionCount; ++j)
      all.push_back(&ReadingOutputs[i]->options[j]);
  all.push_back(&CheckOption);
  for (const LoggerOption& option : PointOptions) all.push_back(&option);
  return all;
}

std::string UsageText() {
  std::string text =
      "Usage: kalvlog [OPTION]...\n"
      "Takes one temperature reading, shows it, appends it to the data file that\n"
      "kalvex.cfg names, and ends. Without options it does only that. The sensor's\n"
      "device, its name and the outputs may also be set in [Logger] of kalvex.cfg\n"
      "(the journal in [Journal]; see kalvex.cfg(5)); options win over the file.\n"
      "\n";
  for (const LoggerOption* option : AllOptions()) text += option->usage;
  text +=
      "  -h, --help              show this text and end\n"
      "  -V, --version           show the version and end\n"
      "\n"
      "Exit status:";
  for (int i = 0; i < KalvlogExitStatusCount; ++i) {
    const std::string item = std::to_string(KalvlogExitStatuses[i].status) + " " +
                             KalvlogExitStatuses[i].words +
                             (i + 1 < KalvlogExitStatusCount ? "," : ".");
    // The start of the text's last line, so that text.size() - lineStart is that line's length so
    // far.
    const std::size_t lineStart = text.rfind('\n') + 1;
    // Each item joins the current line with a space unless the line and the item together reach
    // 78. For example, a line of 70 characters and "0 done," (7) give 77, so a space; at 71 they
    // give 78, so a new line. A line thus stays within 78 characters unless one item alone is
    // longer.
    text += text.size() - lineStart + item.size() >= 78 ? "\n" : " ";
    text += item;
  }
  return text + "\n";
}

const ProgramInfo& Kalvlog() {
  // The usage string is function-static, so the c_str pointer stored in info stays valid for the
  // whole run; both are built on the first call.
  static const std::string usage = UsageText();
  static const ProgramInfo info = {"kalvlog", usage.c_str()};
  return info;
}

// The option as the user wrote it: "--mqtt" or "-C".
std::string Spelling(const LoggerOption& option) {
  return option.longName != nullptr ? std::string("--") + option.longName
                                    : std::string("-") + option.shortName;
}

}  // namespace

int ReadLoggerOptions(int argc, char** argv, LoggerOptions& options) {
  const std::vector<const LoggerOption*>& all = AllOptions();
  std::vector<OptionSpec> specs;
  // Each spec's id is its index in AllOptions, which is how found[i].id leads back to the
  // LoggerOption below.
  for (std::size_t i = 0; i < all.size(); ++i)
    specs.push_back({static_cast<int>(i), all[i]->shortName, all[i]->longName, all[i]->value});
  std::vector<FoundOption> found(static_cast<size_t>(argc));
  int count = 0;
  int status = ReadCommandLine(argc, argv, Kalvlog(), specs.data(), static_cast<int>(specs.size()),
                               found.data(), &count);
  if (status != ProgramRunsOn) return status;
  std::vector<bool> given(all.size(), false);
  for (int i = 0; i < count; ++i) {
    const LoggerOption& option = *all[static_cast<size_t>(found[i].id)];
    // A second value would silently win over the first.
    if (given[static_cast<size_t>(found[i].id)] && option.value != OptionValue::None)
      return RefuseArgument(Kalvlog(), "given more than once", Spelling(option).c_str());
    given[static_cast<size_t>(found[i].id)] = true;
    std::string why;
    if (!option.Take(options, found[i].value, why))
      return RefuseArgument(Kalvlog(), why.c_str(), found[i].value);
  }
  // fromCommandLine holds each given option once, in AllOptions order rather than command-line
  // order.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (given[i]) options.fromCommandLine.push_back(all[i]);
  // Checked only after every option is read, because --points may come before --point.
  if (const char* problem = PointOptionsProblem(options))
    return RefuseArgument(Kalvlog(), problem, nullptr);
  if (options.point && options.pointsFile == nullptr) options.pointsFile = DefaultPointsFile;
  return ProgramRunsOn;
}

Failure EnterWorkFolder(const LoggerOptions& options, Failure* settingsFailure) {
  // The folder is entered before kalvex.cfg is loaded, so the file and every relative name are
  // taken in DIR; on failure the settings are not loaded and settingsFailure is left as it was.
  if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0)
    return FailureAs(FailureWhat::WorkFolder, FailureOf(options.workDir));
  *settingsFailure = LoadSettingsFile();
  return {};
}

int TakeLoggerSettings(LoggerOptions& options, const SettingsValues& settings) {
  for (const LoggerOption* option : AllOptions()) {
    if (option->key == nullptr) continue;
    bool onCommandLine = false;
    for (const LoggerOption* given : options.fromCommandLine) onCommandLine |= given == option;
    const SettingRow* row = FindSettingRow(option->section, option->key);
    // A pointer to a member of SettingsValues: the key's text in the loaded settings, or nullptr
    // when the key has no row.
    const char* value = row != nullptr ? settings.*row->text : nullptr;
    // An empty key counts as unset, so it leaves the option's default rather than being refused by
    // Take.
    if (onCommandLine || value == nullptr || *value == '\0') continue;
    std::string why;
    // A key's value is checked by the same Take as the command line and, when refused, is named
    // as, for example, kalvex.cfg [Logger] Name=VALUE with the reason.
    if (!option->Take(options, value, why)) {
      const std::string where = std::string("kalvex.cfg [") + option->section + "] " + option->key;
      std::fprintf(stderr, "kalvlog: %s=%s: %s\n", where.c_str(), value, why.c_str());
      return UsageErrorStatus;
    }
  }
  // Run after the keys, so the order is --name, then Name=, then the host's short name.
  if (options.name[0] == '\0') HostShortName(options.name, sizeof options.name);
  for (int i = 0; i < ReadingOutputCount; ++i) {
    const ReadingOutput& output = *ReadingOutputs[i];
    // An output without a Check passes; each check runs only after all keys are taken, so it sees
    // the final options.
    const Failure failure = output.Check != nullptr ? output.Check(options) : Failure{};
    if (Failed(failure)) {
      std::fprintf(stderr, "kalvlog: %s\n", FailureText(failure).c_str());
      return UsageErrorStatus;
    }
  }
  return ProgramRunsOn;
}

void ApplyLoggerOptions(const LoggerOptions& options, const SettingsValues& settings) {
  // The platform reads its configuration from the environment only.
  if (options.deviceGiven) SetPortVariable(options.device.c_str());
  UseDeviceSetting(settings);
  // CGAGRAPH is set only when it is unset, so a value already in the environment wins.
  if (WantsOutputs(options) && std::getenv("CGAGRAPH") == nullptr)
    setenv("CGAGRAPH", "headless", 1);
}

std::string NameWithFolder(const std::string& name) {
  char folder[4096];
  // Empty and absolute names, and any name when getcwd fails, come back unchanged; "log.csv" in
  // /srv/kalv becomes "log.csv in /srv/kalv".
  if (name.empty() || name[0] == '/' || getcwd(folder, sizeof folder) == nullptr) return name;
  return name + " in " + folder;
}
