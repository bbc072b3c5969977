#include <cstdint>

#include "settings/settings_line.h"
#include "settings/settings_store.h"

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

bool EndsNumber(char c) { return c == '\0' || c == ' ' || c == '\t' || c == ';'; }

int16_t LowSixteenBits(int64_t value) {
  const int64_t low = value & 0xFFFF;
  return static_cast<int16_t>(low >= 0x8000 ? low - 0x10000 : low);
}

}  // namespace

// The value as a C library reads a long of 32 bits with base 0 (0x hex,
// 0 octal, else decimal; too large sticks at the limit), cut to 16 bits.
// Only the end, a space, a tab or ";" may follow the number.
int16_t SettingsGetInt(const char* section, const char* key, int16_t defaultValue) {
  const char* text = SettingsGetString(section, key, "NAN");
  const char* p = text;
  while (IsSettingsBlank(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    base = 8;
  }
  const char* digits = p;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (; DigitValue(*p) < base; ++p) {
    magnitude = magnitude * base + DigitValue(*p);
    if (magnitude > limit) magnitude = limit;
  }
  // Without digits nothing was read, and the text itself must be empty or
  // begin with one of the enders.
  const char* end = p == digits ? text : p;
  if (!EndsNumber(*end)) return defaultValue;
  return LowSixteenBits(negative ? -magnitude : magnitude);
}
