// Code page 437, the palmtop's character set, against Unicode, and the
// UTF-8 that typed text comes in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the bytes show on the palmtop, as UTF-8, one character a byte:
// Cp437LowGlyphs the symbols of 01h..1Fh (01h shows U+263A), Cp437HighGlyphs
// those of 7Fh..FFh. 20h..7Eh show their ASCII characters, 00h nothing.
extern const char Cp437LowGlyphs[];
extern const char Cp437HighGlyphs[];

// False when the code point has no code page 437 byte ("°" gives F8h).
// Code points below 80h are their own byte.
bool Cp437FromUnicode(uint32_t codePoint, uint8_t* byte);

enum class Utf8Step {
  Character,   // *codePoint holds it
  Malformed,   // no character: drop *length bytes
  Incomplete,  // the text ends inside a character (*length bytes of it)
};

// Reads the UTF-8 character at text[at]: leads C2h..F4h start a sequence,
// other bytes from 80h up are malformed on their own, and a sequence ends
// malformed at its first byte that is no continuation byte.
Utf8Step DecodeUtf8Character(const std::string& text, size_t at, uint32_t* codePoint,
                             size_t* length);
