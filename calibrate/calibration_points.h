// The calibration points file: kalvlog --point appends to it, kalvcal --fit
// reads it. One point a line, a temperature with its unit letter and the
// normalised time the sensor showed there:
//
//   # timing: count
//   10C 7338.99
//   77F 4436.02
//
// The first line, written with the file, names the timing the times were
// taken in ("count": polling-loop passes; "clock": microseconds), since the
// two cannot share one fit. Other lines starting with "#" are comments, and
// so is the rest of a point's line after a "#"; blank lines are skipped. A
// temperature without a letter is Celsius.
//
// Calls the standard library only (kalvcal links nothing else of the
// system); kalvlog (logger/calibration_point.h) and kalvcal's fit
// (calibration_fit_run.h) call it.
#pragma once
#include <string>

enum class PointTiming { Unnamed, Count, Clock };

// "count" or "clock"; "" for Unnamed.
const char* PointTimingName(PointTiming timing);
// "# timing: NAME\n", the points file's first line.
std::string TimingLine(PointTiming timing);

struct PointTemperature {
  std::string text;  // as written: the number and its unit letter, "10C"
  double kelvin;
};

enum class TemperatureReading { Read, NotATemperature, NotAboveAbsoluteZero };

// A temperature: a decimal number (sign, digits, point, exponent; "nan" and
// "inf" are no numbers) and an optional unit letter C, F or K in either
// case, nothing else. The text is kept with the letter in capitals, "C"
// added when there is none.
TemperatureReading ParsePointTemperature(const std::string& text, PointTemperature* temperature);

struct CalibrationPoint {
  PointTemperature temperature;
  double time;  // normalised time, above 0
};

enum class PointsLineKind {
  Skipped,      // blank or a comment
  Timing,       // "# timing: count" or "# timing: clock"
  Point,
  NotAPoint,    // not a temperature and a time
  TimeNotAbove0,
  NotAboveAbsoluteZero,
  UnknownTiming  // "# timing:" with another word
};

// One line (without its end; a CR before it is dropped). Sets *point for
// Point, *timing for Timing.
PointsLineKind ReadPointsLine(std::string line, CalibrationPoint* point, PointTiming* timing);

// "10C 7338.99\n".
std::string PointLine(const PointTemperature& temperature, double time);
