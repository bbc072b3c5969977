// Turns the bytes a terminal sends for keys into key words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct KeySequence {
  std::string bytes;
  uint16_t word;
};

// Sequences known exactly, besides the xterm forms the decoder reads by
// their parts (ESC [ ... with modifiers, ESC O ...).
using KeySequenceTable = std::vector<KeySequence>;

enum class KeyDecode {
  Key,       // *word is a key word
  EndInput,  // Ctrl-C
  Suspend,   // Ctrl-Z: the program is to stop as the terminal's job control stops it
  Dropped,   // bytes with no key word (unknown sequence, no code page 437 byte)
  NeedMore,  // a key may be under way: wait for more bytes, or the timeout
};

// Reads the first key in `pending`. *used is the number of bytes it took
// (0 for NeedMore). `timedOut`: no more bytes came for a while, so a lone
// ESC is the Esc key and an unfinished sequence is dropped.
KeyDecode DecodeTerminalKey(const KeySequenceTable& table, const std::string& pending,
                            bool timedOut, uint16_t* word, size_t* used);
