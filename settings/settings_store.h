// The settings store: kalvex.cfg read into memory line by line, looked up by
// section and key, changed, and written back with every other line in place.
// The file is replaced whole (files/publish_file.h), never written half, and only
// opened as a plain file (files/plain_file.h); its failures are files/failure.h
// records. The values the programs take from the store are in settings_values.h.
//
// Calls the C library and files/; kalvex, kalvlog and the settings dialog (app/)
// call it.
#pragma once
#include <cstdint>

#include "files/failure.h"

enum class SettingsKind { Header, KeyLine, OtherLine };

// One line of the store, as read from the file or added by SettingsSet. A
// line belongs to the section of the nearest header above it; lines above
// the first header belong to none.
struct SettingsLine {
  SettingsKind kind;
  const char* name;   // header: the section's name; key line: its key; else ""
  // Key line: its value; other line: its text, or the texts of other lines
  // in a row of one load joined by CR LF; header: "".
  const char* value;
};

// Bytes of a settings file read at most: a real one has a few hundred, and a
// runaway one (a device of zeros, megabytes of blank lines) must neither
// take all memory nor keep the program from starting.
constexpr long SettingsSizeLimit = 1L << 20;

// Appends the file's lines to the store; a file that does not open leaves it
// as it was. CR is dropped wherever it stands and Ctrl-Z ends the text. Only
// a regular file or a character device is read, and nothing waits on a named
// pipe. No failure when the file was read whole; SettingsCut when only its
// first SettingsSizeLimit bytes were, or SettingsRead when a read failed
// part-way: after either SettingsSave refuses until SettingsDiscard (the
// rest would be lost); else SettingsOpen with why it did not open
// (NotPlainFileError of files/failure.h included).
Failure SettingsLoad(const char* fileName);
const char* SettingsGetString(const char* section, const char* key, const char* defaultText);
// The value as a C library reads a long of 32 bits with base 0 (0x hex,
// 0 octal, else decimal; too large sticks at the limit), cut to 16 bits.
// Only the end, a space, a tab or ";" may follow the number.
int16_t SettingsGetInt(const char* section, const char* key, int16_t defaultValue);
// Only the section's first occurrence (first header up to the next header)
// is changed: its first line with the key, else a new line after its last
// key line, so that the blank and other lines closing the section stay last.
// A section not in the store is appended with its header.
void SettingsSet(const char* section, const char* key, const char* value);
// Every line of the store ending in CR LF: key lines "key=value" with no
// blanks and no quotes put back, headers "[name]", other lines their text.
// A failure when the file is left as it was (SettingsCut after a load that
// was cut short).
Failure SettingsSave(const char* fileName);
void SettingsDiscard();

// The one store of the process, in file order: SettingsLineCount lines,
// numbered from 0. Their texts stay where they are until SettingsDiscard,
// whatever is added or set meanwhile.
int SettingsLineCount();
SettingsLine SettingsLineAt(int index);

// The blanks the store strips around keys and values: space, tab, LF, VT,
// FF and CR.
bool IsSettingsBlank(char c);
