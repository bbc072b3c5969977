// The settings that kalvex and kalvlog take from the store, as a table: a
// row per key of kalvex.cfg names its section and key, the SettingsValues
// field that holds it, its default, and where the settings dialog (F7)
// writes it back. TakeSettings reads the rows in the table's order; the
// dialog's save sets the rows it edits, in its own order; kalvex.cfg(5)
// lists every row (a test holds the page to the table). A new key is a new
// row and a new field; a new section needs nothing more.
#pragma once
#include <cstdint>

struct SettingsValues {
  double b = 0, m = 0;
  const char* bText = nullptr;  // b and m as the store has them; nullptr when missing
  const char* mText = nullptr;
  int16_t Number = 0;
  char NumberText[7] = "";
  int16_t WriteToFile = 0, Dimension = 0;
  const char* Filename = nullptr;  // the store's own text, no copy; nullptr when missing
  int16_t ExecuteGnuplot = 0, ShowTime = 0, Delay = 0;
  char DelayText[7] = "";
  const char* journalFile = nullptr;  // [Journal] File: the store's own text, or nullptr
  // [Logger], kalvlog set up once (and Device and Name for kalvex too): the
  // store's own texts, nullptr when missing.
  const char* loggerDevice = nullptr;
  const char* loggerName = nullptr;
  const char* loggerTextfile = nullptr;
  const char* loggerMqtt = nullptr;
  const char* loggerMqttCafile = nullptr;
  const char* loggerMqttCredentials = nullptr;
  const char* loggerDiscoveryPrefix = nullptr;
  const char* loggerTopicBase = nullptr;
  const char* loggerExpireAfter = nullptr;
  // [Physics] Timing, the store's own text or nullptr: "clock" times the
  // charge by the clock; absent or any other value keeps the designed count
  // (SensorTimingFromText in app/settings_file.h reads it).
  const char* timingText = nullptr;
};

// [Physics], the calibration: m, b and the timing they were fitted in,
// which kalvcal writes as well as the table reads.
constexpr const char* PhysicsSection = "Physics";
constexpr const char* PhysicsMKey = "m";
constexpr const char* PhysicsBKey = "b";
constexpr const char* PhysicsTimingKey = "Timing";

enum class SettingKind {
  Integer,  // SettingsGetInt with the row's default
  Text,     // SettingsGetString; missing: nullptr
  Decimal,  // its text as a Text row, then ConvertDecimal of it (missing: 0)
};

struct SettingRow {
  const char* section;
  const char* key;
  SettingKind kind;
  int16_t SettingsValues::*integer;   // Integer rows
  const char* SettingsValues::*text;  // Text and Decimal rows
  double SettingsValues::*decimal;    // Decimal rows
  int16_t defaultInteger;             // Integer rows
  // The dialog sets the row's key as the dialogSetOrder-th (from 1; 0: it
  // does not edit it): a text as it is, an integer with "%d" when it lies in
  // dialogLowest..dialogHighest (otherwise the key is left alone).
  int dialogSetOrder;
  int16_t dialogLowest, dialogHighest;
};

extern const SettingRow SettingsTable[];
extern const int SettingsTableSize;

// The row of the section's key, or nullptr: for tables that pair a key
// with something of their own (kalvlog's options).
const SettingRow* FindSettingRow(const char* section, const char* key);

// Reads every row in the table's order, then converts the decimals and
// writes NumberText and DelayText.
void TakeSettings(SettingsValues& values);

// Sets the keys that the settings dialog edits from `values`, in the
// dialog's order, into the store (nothing is saved).
void SetDialogSettings(const SettingsValues& values);

// A decimal number after optional blanks: sign, digits with an optional point,
// optional exponent; stops at the first character that does not fit. No
// number (or nullptr) gives 0. Never depends on the process locale.
double ConvertDecimal(const char* text);
