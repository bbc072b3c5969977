// What the terminal's terminfo entry says, for the terminal display.
#pragma once
#include <string>

#include "platform/display/private/terminal_keys.h"

// Reads the entry of $TERM for the terminal on fd (the first call only).
// False when there is none; the other functions then give their fallbacks.
bool LoadTerminfo(int fd);

// A string capability such as "smcup", or `fallback` when it has none.
std::string TerminfoString(const char* name, const char* fallback);

// The terminal's own key strings: kf1..kf10, the cursor and editing keys,
// kcbt, and the shifted, control and alt function keys as xterm numbers
// them (kf13.., kf25.., kf49..). Empty without an entry.
KeySequenceTable TerminfoKeySequences();
