// Code page 437, the palmtop's character set, against Unicode.
#pragma once
#include <cstdint>

// False when the code point has no code page 437 byte ("°" gives F8h).
// Code points below 80h are their own byte.
bool Cp437FromUnicode(uint32_t codePoint, uint8_t* byte);
// What the byte shows on the palmtop: 01h..1Fh and 7Fh give their symbols
// (01h gives U+263A), 00h gives U+0000.
uint32_t UnicodeFromCp437(uint8_t byte);
