/*
 * Builds the record of a reading and turns it into text. RecordReading stamps a reading with the
 * current time and a copy of the sensor name. FormatRecordTexts writes the UTC time and three
 * two-decimal temperatures, and FormatReadingJson puts those texts into one JSON object. A fault
 * or a value that is no finite number becomes an empty text, which the JSON writer prints as null.
 * Sensor names are checked, and the host name is cleaned, with the same character test.
 */
#include "app/reading_record.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Plain ASCII range tests rather than the <cctype> calls, so the current locale cannot widen the
// accepted set.
bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Writes an empty text rather than "nan" or "inf"; for example, 21.5 becomes "21.50".
void FormatTemperature(const ReadingRecord& record, double value, char* text, size_t size) {
  if (record.fault || !std::isfinite(value))
    *text = '\0';
  else
    std::snprintf(text, size, "%.2f", value);
}

// A number text goes into the JSON unquoted, and an empty one becomes the literal null.
const char* JsonNumber(const char* text) { return *text != '\0' ? text : "null"; }

}  // namespace

ReadingRecord RecordReading(const Reading& reading, bool fault, const char* name) {
  ReadingRecord record;
  record.reading = reading;
  record.fault = fault;
  record.time = std::time(nullptr);
  // The "%s" copy cuts a name longer than 64 characters and always ends it with a NUL.
  std::snprintf(record.name, sizeof record.name, "%s", name);
  return record;
}

bool SensorNameIsValid(const char* name) {
  size_t length = std::strlen(name);
  // Both an empty name and one of 65 or more characters are refused, so a valid name always fits
  // SensorNameSize with its NUL.
  if (length == 0 || length >= SensorNameSize) return false;
  for (size_t i = 0; i < length; ++i)
    if (!NameCharacter(name[i])) return false;
  return true;
}

void HostShortName(char* name, int size) {
  char host[256] = "";
  // The last byte is kept for the NUL. On failure the name is emptied, which leads to the "kalvex"
  // fallback below.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  char* dot = std::strchr(host, '.');
  if (dot != nullptr) *dot = '\0';
  // Cut to 64 characters, then each disallowed character becomes '_', so any non-empty result
  // passes SensorNameIsValid.
  host[SensorNameSize - 1] = '\0';
  for (char* c = host; *c != '\0'; ++c)
    if (!NameCharacter(*c)) *c = '_';
  std::snprintf(name, static_cast<size_t>(size), "%s", host[0] != '\0' ? host : "kalvex");
}

void FormatUtcTime(std::time_t time, char* text, int size) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  // gmtime_r gives UTC whatever the local time zone is, so the stamp ends in 'Z' by rule rather
  // than by chance.
  std::strftime(text, static_cast<size_t>(size), "%Y-%m-%dT%H:%M:%SZ", &utc);
}

void FormatRecordTexts(const ReadingRecord& record, RecordTexts& texts) {
  FormatUtcTime(record.time, texts.time, sizeof texts.time);
  FormatTemperature(record, record.reading.value, texts.celsius, sizeof texts.celsius);
  FormatTemperature(record, record.reading.kelvin, texts.kelvin, sizeof texts.kelvin);
  FormatTemperature(record, record.reading.fahrenheit, texts.fahrenheit, sizeof texts.fahrenheit);
}

void FormatReadingJson(const ReadingRecord& record, char* text, int size) {
  RecordTexts texts;
  FormatRecordTexts(record, texts);
  // On a fault, all three temperatures print as null next to status "fault", so a JSON reader
  // never sees a stale number.
  std::snprintf(text, static_cast<size_t>(size),
                "{\"time\":\"%s\",\"name\":\"%s\",\"celsius\":%s,\"kelvin\":%s,"
                "\"fahrenheit\":%s,\"status\":\"%s\"}",
                texts.time, record.name, JsonNumber(texts.celsius), JsonNumber(texts.kelvin),
                JsonNumber(texts.fahrenheit), record.fault ? "fault" : "ok");
}
