/*
 * Builds the logger's node_exporter metrics file from one reading record. FormatMetrics turns the
 * record into Prometheus text-format lines, and WriteTextfile publishes that text by rename with
 * mode 0644. TextfileOutput connects this to the logger's outputs: TakeTextfile accepts the
 * --textfile value or the Textfile setting only when it ends in .prom, Asked tells whether a file
 * was named, and Write puts the file's name on any failure.
 */
#include "logger/textfile.h"

#include <cstring>

#include "app/settings_file.h"
#include "files/failure.h"
#include "files/publish_file.h"

namespace {

// Read by the collector, whoever it runs as.
constexpr mode_t TextfileMode = 0644;

void AddFamily(std::string& text, const char* metric, const char* help) {
  // Every family gets a HELP line and a TYPE line, and all three are declared gauges.
  text += std::string("# HELP ") + metric + " " + help + "\n# TYPE " + metric + " gauge\n";
}

void AddSample(std::string& text, const char* metric, const char* name, const char* value) {
  // For example, metric kalvex_sensor_up, name "a" and value "1" give the line
  // kalvex_sensor_up{sensor="a"} 1.
  text += std::string(metric) + "{sensor=\"" + name + "\"} " + value + "\n";
}

// The three metric families; on a fault the temperature has no sample and
// kalvex_sensor_up is 0.
std::string FormatMetrics(const ReadingRecord& record) {
  std::string text;
  RecordTexts texts;
  FormatRecordTexts(record, texts);
  // The sensor counts as up exactly when FormatRecordTexts leaves a non-empty Celsius text.
  bool up = texts.celsius[0] != '\0';
  if (up) {
    AddFamily(text, "kalvex_temperature_celsius",
              "Temperature read by the sensor, in degrees Celsius.");
    AddSample(text, "kalvex_temperature_celsius", record.name, texts.celsius);
  }
  // The up flag and the timestamp are written on every call, faults included, so the collector
  // always sees when the last attempt happened.
  AddFamily(text, "kalvex_sensor_up", "1 when the sensor answered the last reading, 0 on a fault.");
  AddSample(text, "kalvex_sensor_up", record.name, up ? "1" : "0");
  AddFamily(text, "kalvex_last_reading_timestamp_seconds",
            "Unix time of the last reading, fault or not.");
  AddSample(text, "kalvex_last_reading_timestamp_seconds", record.name,
            std::to_string(static_cast<long long>(record.time)).c_str());
  return text;
}

// node_exporter's collector reads *.prom and nothing else.
constexpr char MetricsFileEnding[] = ".prom";

bool TakeTextfile(LoggerOptions& options, const char* value, std::string& why) {
  // sizeof includes the terminating zero, so ending is 5.
  const std::size_t length = std::strlen(value), ending = sizeof MetricsFileEnding - 1;
  // The <= comparison refuses a bare ".prom" with nothing before it: "x.prom" (length 6) passes,
  // while ".prom" (length 5) fails.
  if (length <= ending || std::strcmp(value + length - ending, MetricsFileEnding) != 0) {
    why = "node_exporter reads only files whose names end in .prom";
    return false;
  }
  options.textfile = value;
  return true;
}

bool Asked(const LoggerOptions& options) { return !options.textfile.empty(); }

Failure Write(const LoggerOptions& options, const ReadingRecord& record) {
  Failure failure = WriteTextfile(options.textfile.c_str(), record);
  // A success is returned unchanged; only a failure gets the file's name and the metrics-file
  // kind.
  if (!Failed(failure)) return failure;
  failure.name = NameWithFolder(options.textfile);
  return FailureAs(FailureWhat::MetricsFile, failure);
}

const LoggerOption Options[] = {
    {'\0', "textfile", OptionValue::Required, LoggerSection, "Textfile",
     "  --textfile FILE.prom    write FILE.prom for node_exporter's textfile collector\n",
     TakeTextfile},
};

}  // namespace

// The option count is derived from the array, so a new entry in Options needs no other change.
const ReadingOutput TextfileOutput = {"metrics file", Options, sizeof Options / sizeof Options[0],
                                      Asked,          nullptr, Write};

Failure WriteTextfile(const char* fileName, const ReadingRecord& record) {
  return PublishByRename(fileName, FormatMetrics(record), TextfileMode);
}
