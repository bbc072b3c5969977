// The journal: one CSV line per reading, faults included, so that a gap in
// the log can be told from a sensor that did not answer. Opt-in through
// [Journal] File= in kalvex.cfg or kalvlog --journal.
#pragma once
#include "app/reading_record.h"
#include "files/failure.h"
#include "settings/settings_values.h"

// [Journal] File=: the journal of kalvex and, without --journal, of kalvlog.
constexpr const char* JournalSection = "Journal";
constexpr const char* JournalFileKey = "File";

// Appends the record's line with one write. A missing or empty file gets
// the header "time,name,celsius,kelvin,fahrenheit,status" first, once, and
// a run appending at the same moment never lands above it. Opened as the
// data file is (regular files and character devices only, never waiting on
// a named pipe). A Journal failure when the line is not in the file.
constexpr int JournalLineSize = 1200;  // a line of RecordTexts and the name
Failure AppendJournalLine(const char* fileName, const ReadingRecord& record);
// kalvex: each temperature reading (ShowTime ModeCelsius) goes to the journal
// that the settings name, under [Logger] Name= or the host's short name. A
// failure is told on
// stderr once the display is given back.
void JournalReading(const Reading& reading, bool fault, const SettingsValues& settings);
