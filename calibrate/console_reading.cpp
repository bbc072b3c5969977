#include "calibrate/console_reading.h"

#include <charconv>
#include <system_error>

namespace {

bool IsWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The next character that is not white space, or EOF.
int SkipWhiteSpace(std::FILE* in) {
  int c = std::fgetc(in);
  while (IsWhiteSpace(c)) c = std::fgetc(in);
  return c;
}

// Appends the run of digits starting with c to text; returns the character
// after it and how many digits there were.
int TakeDigits(std::FILE* in, int c, std::string* text, int* count) {
  *count = 0;
  while (IsDigit(c)) {
    text->push_back(static_cast<char>(c));
    ++*count;
    c = std::fgetc(in);
  }
  return c;
}

}  // namespace

std::string ReadWord(std::FILE* in) {
  std::string word;
  int c = SkipWhiteSpace(in);
  while (c != EOF && !IsWhiteSpace(c)) {
    word.push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  if (c != EOF) std::ungetc(c, in);
  return word;
}

NumberReading ReadNumber(std::FILE* in, double* value) {
  std::string text;
  int c = SkipWhiteSpace(in);
  if (c == '+' || c == '-') {
    text.push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  int wholeDigits = 0;
  int fractionDigits = 0;
  c = TakeDigits(in, c, &text, &wholeDigits);
  if (c == '.') {
    text.push_back('.');
    c = TakeDigits(in, std::fgetc(in), &text, &fractionDigits);
  }
  bool complete = wholeDigits + fractionDigits > 0;
  if (complete && (c == 'e' || c == 'E')) {
    text.push_back('e');
    c = std::fgetc(in);
    if (c == '+' || c == '-') {
      text.push_back(static_cast<char>(c));
      c = std::fgetc(in);
    }
    int exponentDigits = 0;
    c = TakeDigits(in, c, &text, &exponentDigits);
    complete = exponentDigits > 0;
  }
  if (c != EOF) std::ungetc(c, in);
  if (!complete) return NotANumber;
  // from_chars takes no plus sign and never looks at the locale.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const std::from_chars_result parsed = std::from_chars(first, text.data() + text.size(), *value);
  return parsed.ec == std::errc() ? NumberRead : NumberOutOfRange;
}
