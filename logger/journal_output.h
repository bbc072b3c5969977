// --journal FILE or [Journal] File=: a CSV line per reading, appended by
// app/reading_journal.h, which kalvex's readings use too.
#pragma once
#include "logger/reading_outputs.h"

extern const ReadingOutput JournalOutput;
