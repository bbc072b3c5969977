// Key words for character keys and for the key names users and scripts write.
#pragma once
#include <cstdint>

// The key word of a typed character: the scan code of its key on a US
// keyboard in the high byte where there is one, else 00h; the byte low.
uint16_t CharacterKeyWord(uint8_t cp437);
// "F3", "Shift-F3", "Ctrl-F1", "Alt-F10", "Enter", "Esc", "Tab", "Shift-Tab",
// "Backspace", "Space", "Up", "Down", "Left", "Right", "Home", "End", "PgUp",
// "PgDn", "Ins", "Del", in any case. False for anything else.
bool KeyWordFromName(const char* name, uint16_t* word);
