// Reading the calculator's answers from a console stream, as scanf's "%s"
// and "%lf" would, but decimal numbers only and independent of the locale.
#pragma once
#include <cstdio>
#include <string>

// Skips leading white space (newlines included) and reads up to the next
// white space or the end of input; "" at the end of input.
std::string ReadWord(std::FILE* in);

enum NumberReading { NumberRead, NotANumber, NumberOutOfRange };

// Skips leading white space and reads the longest decimal number there:
// optional sign, digits with an optional point, optional exponent. The first
// character after it stays unread. Text that does not start a number, an
// exponent without digits and the end of input give NotANumber; a number
// beyond the range of a double (1e400, 1e-400) gives NumberOutOfRange.
// *value is set only on NumberRead.
NumberReading ReadNumber(std::FILE* in, double* value);
