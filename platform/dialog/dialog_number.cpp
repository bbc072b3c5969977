/*
 * Reads text as a signed 16-bit decimal: it skips blanks, takes an optional sign and the leading
 * digits, and wraps modulo 2^16.
 */
#include "platform/dialog/private/dialog_number.h"

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

int16_t ParseDialogNumber(const char* text) {
  if (text == nullptr) return 0;
  while (IsBlank(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint16_t value = 0;  // unsigned, so that wrapping is the cut to 16 bits
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
  }
  // Negation happens on the unsigned value, so "-5" gives 65531, which casts to -5.
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}
