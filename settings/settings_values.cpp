/*
 * Holds the table of settings rows and the functions that walk it. TakeSettings reads each row
 * from the store into a SettingsValues through the row's member pointers, and SetDialogSettings
 * writes the dialog's rows back into the store in dialogSetOrder order. Decimal rows are first
 * read as texts, and they are converted only in a second pass, after every text field is filled.
 * ConvertDecimal finds the number's span itself with DecimalEnd and hands only that span to
 * strtod_l in the "C" locale.
 */
#include "settings/settings_values.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "settings/settings_store.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p) {
  while (IsDigit(*p)) ++p;
  return p;
}

// The end of the decimal number that starts at p (after its sign), or p when
// there is none. Only this shape is taken, so that "nan", "inf" and hex
// numbers, which a library conversion also knows, give what stands before them.
const char* DecimalEnd(const char* p) {
  const char* integerEnd = SkipDigits(p);
  const char* end = integerEnd;
  // A point with no digits after it still counts: for "5." integerEnd is p+1 and end is p+2, so
  // "5." is taken.
  if (*end == '.') end = SkipDigits(end + 1);
  if (integerEnd == p && end <= p + 1) return p;  // no digit before or after the point
  // An exponent counts only when a digit follows its optional sign: for "1.5e+x" end stays after
  // "1.5", so the dangling "e+" never reaches strtod_l.
  if (*end == 'e' || *end == 'E') {
    const char* exponent = end + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent)) end = SkipDigits(exponent);
  }
  return end;
}

}  // namespace

// These bounds span every int16_t, so a row that has them is always written back by the dialog.
constexpr int16_t Lowest = INT16_MIN, Highest = INT16_MAX;
using V = SettingsValues;

// In the order in which the programs read them.
const SettingRow SettingsTable[] = {
    {PhysicsSection, PhysicsBKey, SettingKind::Decimal, nullptr, &V::bText, &V::b, 0, 0, 0, 0},
    {PhysicsSection, PhysicsMKey, SettingKind::Decimal, nullptr, &V::mText, &V::m, 0, 0, 0, 0},
    {"Series", "Number", SettingKind::Integer, &V::Number, nullptr, nullptr, 0, 1, Lowest, Highest},
    {"Series", "WriteToFile", SettingKind::Integer, &V::WriteToFile, nullptr, nullptr, 0, 0, 0, 0},
    {"Series", "Dimension", SettingKind::Integer, &V::Dimension, nullptr, nullptr, 0, 3, 1, 3},
    {"Series", "Filename", SettingKind::Text, nullptr, &V::Filename, nullptr, 0, 4, 0, 0},
    {"Series", "ExecuteGnuplot", SettingKind::Integer, &V::ExecuteGnuplot, nullptr, nullptr, 0, 5,
     0, 1},
    {"Calibration", "ShowTime", SettingKind::Integer, &V::ShowTime, nullptr, nullptr, 0, 6, 0, 1},
    {"Series", "Delay", SettingKind::Integer, &V::Delay, nullptr, nullptr, 0, 2, Lowest, Highest},
    {"Journal", "File", SettingKind::Text, nullptr, &V::journalFile, nullptr, 0, 0, 0, 0},
    {"Logger", "Device", SettingKind::Text, nullptr, &V::loggerDevice, nullptr, 0, 0, 0, 0},
    {"Logger", "Name", SettingKind::Text, nullptr, &V::loggerName, nullptr, 0, 0, 0, 0},
    {"Logger", "Textfile", SettingKind::Text, nullptr, &V::loggerTextfile, nullptr, 0, 0, 0, 0},
    {"Logger", "Mqtt", SettingKind::Text, nullptr, &V::loggerMqtt, nullptr, 0, 0, 0, 0},
    {"Logger", "MqttCafile", SettingKind::Text, nullptr, &V::loggerMqttCafile, nullptr, 0, 0, 0, 0},
    {"Logger", "MqttCredentials", SettingKind::Text, nullptr, &V::loggerMqttCredentials, nullptr, 0,
     0, 0, 0},
    {"Logger", "DiscoveryPrefix", SettingKind::Text, nullptr, &V::loggerDiscoveryPrefix, nullptr, 0,
     0, 0, 0},
    {"Logger", "TopicBase", SettingKind::Text, nullptr, &V::loggerTopicBase, nullptr, 0, 0, 0, 0},
    {"Logger", "ExpireAfter", SettingKind::Text, nullptr, &V::loggerExpireAfter, nullptr, 0, 0, 0,
     0},
    {PhysicsSection, PhysicsTimingKey, SettingKind::Text, nullptr, &V::timingText, nullptr, 0, 0, 0, 0},
};
// SetDialogSettings uses this as the highest order it tries, since no order can be larger than the
// number of rows.
const int SettingsTableSize = sizeof SettingsTable / sizeof SettingsTable[0];

// Linear search in table order with strcmp: the match is case-sensitive, the first row with the
// pair wins, and neither argument may be nullptr.
const SettingRow* FindSettingRow(const char* section, const char* key) {
  for (const SettingRow& row : SettingsTable)
    if (std::strcmp(row.section, section) == 0 && std::strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

void TakeSettings(SettingsValues& values) {
  // First pass: Integer rows take SettingsGetInt with their own default, while Text and Decimal
  // rows both take the store's text (nullptr when missing).
  for (const SettingRow& row : SettingsTable) {
    if (row.kind == SettingKind::Integer)
      values.*row.integer = SettingsGetInt(row.section, row.key, row.defaultInteger);
    else
      values.*row.text = SettingsGetString(row.section, row.key, nullptr);
  }
  // Second pass, once every text is in place: each Decimal row converts the text that the first
  // pass stored in its text field, so a missing key gives 0.
  for (const SettingRow& row : SettingsTable)
    if (row.kind == SettingKind::Decimal) values.*row.decimal = ConvertDecimal(values.*row.text);
  // Seven bytes hold "-32768" and its terminator, so snprintf never cuts an int16_t.
  std::snprintf(values.NumberText, sizeof values.NumberText, "%d", values.Number);
  std::snprintf(values.DelayText, sizeof values.DelayText, "%d", values.Delay);
}

void SetDialogSettings(const SettingsValues& values) {
  // Each order from 1 up is tried against the whole table, so keys are set in dialogSetOrder
  // sequence and not in table order, and rows with order 0 never match: with these rows that is
  // Number, Delay, Dimension, Filename, ExecuteGnuplot, then ShowTime.
  for (int order = 1; order <= SettingsTableSize; ++order)
    for (const SettingRow& row : SettingsTable) {
      if (row.dialogSetOrder != order) continue;
      if (row.kind != SettingKind::Integer) {
        // A missing text is written as an empty value, so the key line still appears, as
        // "Filename=" does in a fresh file.
        SettingsSet(row.section, row.key, values.*row.text != nullptr ? values.*row.text : "");
        continue;
      }
      const int16_t value = values.*row.integer;
      // Example: Dimension's bounds are 1..3, so a stored 0 or 4 leaves its key line as it was.
      // ExecuteGnuplot and ShowTime are written only as 0 or 1.
      if (value < row.dialogLowest || value > row.dialogHighest) continue;
      // Eight bytes hold "-32768" and the terminator.
      char text[8];
      std::snprintf(text, sizeof text, "%d", value);
      SettingsSet(row.section, row.key, text);
    }
}

double ConvertDecimal(const char* text) {
  if (text == nullptr) return 0;
  const char* start = text;
  while (IsSettingsBlank(*start)) ++start;
  // The sign stays in the span given to strtod_l, but DecimalEnd starts after it, so "-2.335759"
  // converts whole.
  const char* digits = (*start == '+' || *start == '-') ? start + 1 : start;
  const char* end = DecimalEnd(digits);
  // No digits before the end: "nan", "inf", "abc" or a blank text give 0, and "0x10" gives just
  // the 0 before the x.
  if (end == digits) return 0;
  // The number alone, converted in the "C" locale: the process locale's
  // decimal comma never counts.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  // The copy stops at end, so anything after the number, such as " ; comment", never reaches
  // strtod_l.
  const std::string number(start, end);
  return strtod_l(number.c_str(), nullptr, cLocale);
}
