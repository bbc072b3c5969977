// A field's text read as a decimal integer of 16 bits.
#pragma once
#include <cstdint>

// Leading blanks skipped, an optional sign, the digits up to the first
// non-digit; no digits give 0. The value is cut to 16 bits ("40000" gives
// -25536), also for digit strings of any length: it is kept modulo 2^16.
int16_t ParseDialogNumber(const char* text);
