// A reading as it leaves the machine: when it was made, which sensor made
// it, and whether the sensor answered. The journal, the logger's printed
// line, its metrics file and its broker messages all take it from here.
#pragma once
#include <ctime>

#include "app/app_state.h"

// Letters, digits, '_' and '-': safe as it stands in a topic, a label, a
// file line and a Home Assistant id.
constexpr int SensorNameSize = 65;

struct ReadingRecord {
  Reading reading;
  bool fault = false;
  std::time_t time = 0;
  char name[SensorNameSize] = "";
};

// Stamped now, under `name`.
ReadingRecord RecordReading(const Reading& reading, bool fault, const char* name);
// True for 1 to 64 of the characters above.
bool SensorNameIsValid(const char* name);
// The host's name up to its first dot, other characters made '_'; "kalvex"
// when the host has none.
void HostShortName(char* name, int size);
// "2026-12-12T21:14:03Z".
void FormatUtcTime(std::time_t time, char* text, int size);
// The record's time and its three temperatures with two decimals; a
// temperature is "" on a fault or when it is no number, so that each format
// writes its own empty mark.
constexpr int RecordNumberSize = 330;  // "%.2f" of the largest double
struct RecordTexts {
  char time[32];
  char celsius[RecordNumberSize], kelvin[RecordNumberSize], fahrenheit[RecordNumberSize];
};
void FormatRecordTexts(const ReadingRecord& record, RecordTexts& texts);
constexpr int ReadingJsonSize = 1200;
// The record as one JSON object without a line end: time, name, celsius,
// kelvin, fahrenheit (two decimals, null on a fault), status "ok"/"fault".
void FormatReadingJson(const ReadingRecord& record, char* text, int size);
