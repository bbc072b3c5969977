/*
 * Reads and writes the lines of the calibration points file by hand-made parsing: a decimal number
 * is first bounded by DecimalEnd over an explicit grammar and only then converted by from_chars,
 * so no locale, "nan", "inf" or hex form is taken. ReadPointsLine sorts each line into a
 * PointsLineKind, parsing the timing line first, then stripping comments, then splitting the rest
 * into a temperature and a time. ParsePointTemperature and PointLine keep the temperature's text
 * so a point can be written back in the form it was read.
 */
#include "calibrate/calibration_points.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "calibrate/calibration.h"

namespace {

constexpr char TimingPrefix[] = "# timing:";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(const std::string& text, size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// The end of the decimal number that text holds from `at` on, or `at` when
// none starts there.
size_t DecimalEnd(const std::string& text, size_t at) {
  // "2.5e3x" ends at 5; "." and "+" have no digits and end at `at`; "-.5" counts one fraction
  // digit and is a number.
  size_t end = at;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  const size_t digits = end;
  end = SkipDigits(text, end);
  size_t count = end - digits;
  if (end < text.size() && text[end] == '.') {
    const size_t fraction = end + 1;
    end = SkipDigits(text, fraction);
    count += end - fraction;
  }
  if (count == 0) return at;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const size_t exponentEnd = SkipDigits(text, exponent);
    if (exponentEnd == exponent) return at;  // "2e" is no number
    end = exponentEnd;
  }
  return end;
}

// The whole text as one decimal number, finite, independent of the locale.
bool ParseDecimal(const std::string& text, double* value) {
  // The whole text must be one number, so "7338.99x" and "1 2" fail here before from_chars sees
  // them.
  if (text.empty() || DecimalEnd(text, 0) != text.size()) return false;
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);  // from_chars takes no "+"
  const std::from_chars_result parsed = std::from_chars(first, text.data() + text.size(), *value);
  // A number beyond the range of a double leaves an error code in ec and is refused.
  return parsed.ec == std::errc() && std::isfinite(*value);
}

// The text with its blanks at both ends removed.
std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Splits at the first run of blanks; false unless there are exactly two words.
bool SplitTwoWords(const std::string& line, std::string* first, std::string* second) {
  size_t blank = 0;
  while (blank < line.size() && !IsBlank(line[blank])) ++blank;
  size_t next = blank;
  while (next < line.size() && IsBlank(line[next])) ++next;
  // A line without a first word, or one whose blanks run to its end, has no second word: "10C
  // 7338.99" splits in two, "10C 1 2" is refused below.
  if (blank == 0 || next == line.size()) return false;
  *first = line.substr(0, blank);
  *second = line.substr(next);
  for (char c : *second)
    if (IsBlank(c)) return false;
  return true;
}

}  // namespace

const char* PointTimingName(PointTiming timing) {
  if (timing == PointTiming::Count) return "count";
  if (timing == PointTiming::Clock) return "clock";
  // Unnamed has no name, so a timing line for it reads "# timing: " with nothing after it.
  return "";
}

std::string TimingLine(PointTiming timing) {
  return std::string(TimingPrefix) + " " + PointTimingName(timing) + "\n";
}

TemperatureReading ParsePointTemperature(const std::string& text, PointTemperature* temperature) {
  std::string number = text;
  TemperatureUnit unit = Celsius;
  char letter = 'C';
  // The unit letter is taken off the end only when it is one of C, F or K; with no letter the
  // number keeps all its text and Celsius is assumed.
  const char last = text.empty() ? '\0' : text.back();
  if (last == 'C' || last == 'c' || last == 'F' || last == 'f' || last == 'K' || last == 'k') {
    number.pop_back();
    // Clearing the ASCII lower-case bit turns 'c', 'f' and 'k' into capitals: "77f" is kept as
    // "77F", and "10" becomes "10C".
    letter = static_cast<char>(last & ~0x20);  // the capital
    unit = letter == 'C' ? Celsius : letter == 'F' ? Fahrenheit : Kelvin;
  }
  double value = 0;
  if (!ParseDecimal(number, &value)) return TemperatureReading::NotATemperature;
  temperature->text = number + letter;
  temperature->kelvin = ToKelvin(value, unit);
  // Only a kelvin value above 0 is a temperature a point can use.
  return temperature->kelvin > 0.0 ? TemperatureReading::Read
                                   : TemperatureReading::NotAboveAbsoluteZero;
}

PointsLineKind ReadPointsLine(std::string line, CalibrationPoint* point, PointTiming* timing) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string whole = Trimmed(line);
  // The timing line is matched before comments are stripped, since it starts with "#" itself; the
  // name after the prefix may have blanks on either side.
  if (whole.compare(0, sizeof TimingPrefix - 1, TimingPrefix) == 0) {
    const std::string name = Trimmed(whole.substr(sizeof TimingPrefix - 1));
    if (name == "count") *timing = PointTiming::Count;
    else if (name == "clock") *timing = PointTiming::Clock;
    else return PointsLineKind::UnknownTiming;
    return PointsLineKind::Timing;
  }
  // Everything from the first "#" on is a comment: "10C 7338.99 # cold" keeps "10C 7338.99".
  const std::string data = Trimmed(whole.substr(0, whole.find('#')));
  if (data.empty()) return PointsLineKind::Skipped;
  std::string temperatureText, timeText;
  // A malformed time is tested before the temperature, so NotAPoint takes precedence over the
  // range checks that follow; point->time may already be set when another kind is returned.
  if (!SplitTwoWords(data, &temperatureText, &timeText) || !ParseDecimal(timeText, &point->time))
    return PointsLineKind::NotAPoint;
  const TemperatureReading reading = ParsePointTemperature(temperatureText, &point->temperature);
  if (reading == TemperatureReading::NotATemperature) return PointsLineKind::NotAPoint;
  if (reading == TemperatureReading::NotAboveAbsoluteZero)
    return PointsLineKind::NotAboveAbsoluteZero;
  // ParseDecimal admitted only finite values, so this refuses a time of 0 or below.
  if (!(point->time > 0.0)) return PointsLineKind::TimeNotAbove0;
  return PointsLineKind::Point;
}

std::string PointLine(const PointTemperature& temperature, double time) {
  char timeText[64];
  // The time is rounded to two decimals: 7338.987 is written as "7338.99".
  std::snprintf(timeText, sizeof timeText, "%.2f", time);
  return temperature.text + " " + timeText + "\n";
}
