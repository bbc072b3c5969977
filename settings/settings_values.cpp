#include "settings/settings_values.h"

#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <strings.h>
#include <string>

#include "settings/settings_store.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p) {
  while (IsDigit(*p)) ++p;
  return p;
}

// The end of the decimal number that starts at p (after its sign), or p when
// there is none. Only this shape is taken, so that "nan", "inf" and hex
// numbers, which a library conversion also knows, give what stands before them.
const char* DecimalEnd(const char* p) {
  const char* integerEnd = SkipDigits(p);
  const char* end = integerEnd;
  if (*end == '.') end = SkipDigits(end + 1);
  if (integerEnd == p && end <= p + 1) return p;  // no digit before or after the point
  if (*end == 'e' || *end == 'E') {
    const char* exponent = end + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent)) end = SkipDigits(exponent);
  }
  return end;
}

// "clock", in any case and between blanks; anything else counts.
SensorTiming TimingFromText(const char* text) {
  if (text == nullptr) return SensorTiming::Count;
  while (IsSettingsBlank(*text)) ++text;
  const char* end = text;
  while (*end != '\0' && !IsSettingsBlank(*end)) ++end;
  const char* rest = end;
  while (IsSettingsBlank(*rest)) ++rest;
  const bool clock = end - text == 5 && strncasecmp(text, "clock", 5) == 0 && *rest == '\0';
  return clock ? SensorTiming::Clock : SensorTiming::Count;
}

}  // namespace

void TakeSettings(SettingsValues& values) {
  const char* bText = SettingsGetString("Physics", "b", nullptr);
  const char* mText = SettingsGetString("Physics", "m", nullptr);
  values.Number = SettingsGetInt("Series", "Number", 0);
  std::snprintf(values.NumberText, sizeof values.NumberText, "%d", values.Number);
  values.WriteToFile = SettingsGetInt("Series", "WriteToFile", 0);
  values.Dimension = SettingsGetInt("Series", "Dimension", 0);
  values.Filename = SettingsGetString("Series", "Filename", nullptr);
  values.ExecuteGnuplot = SettingsGetInt("Series", "ExecuteGnuplot", 0);
  values.ShowTime = SettingsGetInt("Calibration", "ShowTime", 0);
  values.Delay = SettingsGetInt("Series", "Delay", 0);
  std::snprintf(values.DelayText, sizeof values.DelayText, "%d", values.Delay);
  values.Timing = TimingFromText(SettingsGetString("Physics", "Timing", nullptr));
  values.b = ConvertDecimal(bText);
  values.m = ConvertDecimal(mText);
}

double ConvertDecimal(const char* text) {
  if (text == nullptr) return 0;
  const char* start = text;
  while (IsSettingsBlank(*start)) ++start;
  const char* digits = (*start == '+' || *start == '-') ? start + 1 : start;
  const char* end = DecimalEnd(digits);
  if (end == digits) return 0;
  // The number alone, converted in the "C" locale: the process locale's
  // decimal comma never counts.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::string number(start, end);
  return strtod_l(number.c_str(), nullptr, cLocale);
}
