// The points file's lines and the least-squares fit over them, in-process:
// each form a line may take, and the fit's values, residuals and suspect on
// points made by the simulated sensor's own law.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibrate/calibration_fit.h"
#include "calibrate/calibration_points.h"

namespace {

// One points-file line, the kind ReadPointsLine should report for it and, for a point, the
// normalised temperature text, its kelvin and its time.
struct LineCase {
  const char* line;
  PointsLineKind kind;
  const char* temperatureText;  // for a point
  double kelvin;
  double time;
};

TEST(CalibrationPoints, ReadsEachFormOfALine) {
  // A unit letter in either case comes out upper case, and a bare number counts as Celsius; sign
  // and exponent stay in the text. Blanks, tabs, CR and a '#' comment are trimmed. A "# timing:"
  // line with an unknown word has its own kind. A missing or extra field, a comma decimal, a blank
  // before the unit, an unknown unit, nan, inf, overflow or a cut-off exponent make NotAPoint. A
  // time of zero or below, and a temperature at or below absolute zero, each have a kind of their
  // own.
  const LineCase cases[] = {
      {"10C 7338.99", PointsLineKind::Point, "10C", 283.15, 7338.99},
      {"10 7338.99", PointsLineKind::Point, "10C", 283.15, 7338.99},  // Celsius without a letter
      {"77f 4436", PointsLineKind::Point, "77F", 298.15, 4436},
      {"298.15K 4436", PointsLineKind::Point, "298.15K", 298.15, 4436},
      {"-5.5c 2.5e4", PointsLineKind::Point, "-5.5C", 267.65, 25000},
      {" \t+1e1C\t7338.99  # ice bath\r", PointsLineKind::Point, "+1e1C", 283.15, 7338.99},
      {"", PointsLineKind::Skipped, "", 0, 0},
      {"   \r", PointsLineKind::Skipped, "", 0, 0},
      {"# taken on the balcony", PointsLineKind::Skipped, "", 0, 0},
      {"# timing: sundial", PointsLineKind::UnknownTiming, "", 0, 0},
      {"10C", PointsLineKind::NotAPoint, "", 0, 0},
      {"10C 7338.99 5", PointsLineKind::NotAPoint, "", 0, 0},
      {"7338.99,10", PointsLineKind::NotAPoint, "", 0, 0},
      {"10,5C 7338", PointsLineKind::NotAPoint, "", 0, 0},
      {"10 C 7338", PointsLineKind::NotAPoint, "", 0, 0},
      {"10X 7338", PointsLineKind::NotAPoint, "", 0, 0},
      {"nan 7338", PointsLineKind::NotAPoint, "", 0, 0},
      {"10C inf", PointsLineKind::NotAPoint, "", 0, 0},
      {"10C 1e400", PointsLineKind::NotAPoint, "", 0, 0},
      {"10C 2e", PointsLineKind::NotAPoint, "", 0, 0},
      {"10C 0", PointsLineKind::TimeNotAbove0, "", 0, 0},
      {"10C -7338", PointsLineKind::TimeNotAbove0, "", 0, 0},
      {"-273.15C 7338", PointsLineKind::NotAboveAbsoluteZero, "", 0, 0},
      {"-459.67F 7338", PointsLineKind::NotAboveAbsoluteZero, "", 0, 0},
      {"0K 7338", PointsLineKind::NotAboveAbsoluteZero, "", 0, 0},
  };
  for (const LineCase& c : cases) {
    // Both outputs are reset for each line, so nothing from an earlier case can pass as this
    // line's point.
    CalibrationPoint point{{"", 0}, 0};
    PointTiming timing = PointTiming::Unnamed;
    EXPECT_EQ(ReadPointsLine(c.line, &point, &timing), c.kind) << c.line;
    if (c.kind != PointsLineKind::Point) continue;
    EXPECT_EQ(point.temperature.text, c.temperatureText) << c.line;
    EXPECT_NEAR(point.temperature.kelvin, c.kelvin, 1e-9) << c.line;
    EXPECT_DOUBLE_EQ(point.time, c.time) << c.line;
  }
}

TEST(CalibrationPoints, TimingLinesRoundTrip) {
  for (PointTiming timing : {PointTiming::Count, PointTiming::Clock}) {
    // TimingLine ends in a newline; with it removed and a CR added instead, the line must read
    // back as Timing with the same timing.
    std::string line = TimingLine(timing);
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    CalibrationPoint point;
    PointTiming read = PointTiming::Unnamed;
    EXPECT_EQ(ReadPointsLine(line + "\r", &point, &read), PointsLineKind::Timing) << line;
    EXPECT_EQ(read, timing) << line;
  }
  PointTemperature temperature;
  ASSERT_EQ(ParsePointTemperature("25", &temperature), TemperatureReading::Read);
  // A typed "25" becomes "25C", and the time keeps two decimals: 4169.4649 is written as 4169.46.
  EXPECT_EQ(PointLine(temperature, 4169.4649), "25C 4169.46\n");
}

// The simulated sensor's law with its counts rounded up, as sim: gives them
// at the default supply.
CalibrationPoint SimulatedPoint(double celsius) {
  const double m = 3181.543, b = -2.335759;
  const double x = -std::log(1.0 - 1.11 / 5.81);
  // Rounding the count up and dividing it by x again gives the time in steps of 1/x, the way the
  // simulated sensor's counts arrive.
  const double count = std::ceil(std::exp(b + m / (celsius + 273.15)) * x);
  return {{std::to_string(celsius) + "C", celsius + 273.15}, count / x};
}

TEST(CalibrationFit, RecoversTheLawWithSmallResiduals) {
  std::vector<CalibrationPoint> points;
  for (double celsius : {0.0, 10.0, 20.0, 30.0, 40.0, 55.0}) points.push_back(SimulatedPoint(celsius));
  // Six points from 0 to 55 °C, and the fit must land within 0.2 % of the law's m.
  const CalibrationFit fit = FitCalibration(points);
  EXPECT_NEAR(fit.m, 3181.543, 3181.543 * 2e-3);
  ASSERT_EQ(fit.residuals.size(), points.size());
  double sum = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    // Each residual is the fitted temperature, m / (ln t - b), minus the point's own, so it has
    // the same size in °C and K.
    const double celsius = fit.m / (std::log(points[i].time) - fit.b) - 273.15;
    EXPECT_NEAR(celsius - (points[i].temperature.kelvin - 273.15), fit.residuals[i], 1e-9);
    EXPECT_LT(std::fabs(fit.residuals[i]), 0.05);
    // largest indexes the residual of greatest magnitude.
    EXPECT_LE(std::fabs(fit.residuals[i]), std::fabs(fit.residuals[fit.largest]));
    sum += fit.residuals[i] * fit.residuals[i];
  }
  // rms is the root mean square of all residuals; with points on the law, no suspect is named.
  EXPECT_NEAR(fit.rms, std::sqrt(sum / points.size()), 1e-12);
  EXPECT_EQ(fit.suspect.index, -1);
}

// One misread trial: the temperatures taken, which point gets extra kelvin and by how much, and
// which point the fit should name.
struct MisreadCase {
  std::vector<double> celsius;
  int misread;     // index of the point whose thermometer was misread; -1 none
  double error;    // K added to its temperature
  int named;       // the point named, -1 none
};

// A misread end point pulls the whole line; judged against the others' line
// it stands out, and its neighbour is not blamed.
TEST(CalibrationFit, NamesTheMisreadPointOnly) {
  // The named point's deviation is expected near minus the added error, since the fit places it
  // lower. Errors within the 0.1 K floor name nobody, and three points are too few to judge any
  // point by the line of the others.
  const MisreadCase cases[] = {
      {{10, 20, 30, 40}, 0, 1.0, 0},
      {{10, 20, 30, 40}, 3, 2.0, 3},
      {{10, 20, 30, 40}, 1, 0.3, 1},
      {{0, 10, 20, 30, 40}, 4, 5.0, 4},
      {{0, 10, 20, 30, 40}, 2, 1.0, 2},
      {{10, 25, 40, 10, 25, 40}, 5, 5.0, 5},
      {{5, 15, 25, 35, 45, 55}, 4, 5.0, 4},
      {{10, 20, 30, 40}, 2, 0.05, -1},  // within the floor of 0.1 K
      {{10, 25, 40}, 0, 3.0, -1},       // three points: no others' line to judge by
      {{0, 10, 20, 30, 40}, -1, 0, -1},
  };
  for (const MisreadCase& c : cases) {
    std::vector<CalibrationPoint> points;
    for (double celsius : c.celsius) points.push_back(SimulatedPoint(celsius));
    if (c.misread >= 0) points[c.misread].temperature.kelvin += c.error;
    const CalibrationFit fit = FitCalibration(points);
    EXPECT_EQ(fit.suspect.index, c.named) << "point " << c.misread << " off by " << c.error;
    if (c.named >= 0) {
      EXPECT_NEAR(fit.suspect.deviation, -c.error, 0.05);
    }
  }
}

TEST(CalibrationFit, AFallingLawHasNoResiduals) {
  std::vector<CalibrationPoint> points = {SimulatedPoint(10), SimulatedPoint(40)};
  // Swapping the times makes the time grow with temperature, so m comes out negative and the fit
  // reports no residuals.
  std::swap(points[0].time, points[1].time);
  const CalibrationFit fit = FitCalibration(points);
  EXPECT_LT(fit.m, 0);
  EXPECT_TRUE(fit.residuals.empty());
  // Two points at the same temperature, a single point and an empty list all lack two distinct
  // temperatures.
  EXPECT_FALSE(HasTwoTemperatures({SimulatedPoint(10), SimulatedPoint(10)}));
  EXPECT_FALSE(HasTwoTemperatures({SimulatedPoint(10)}));
  EXPECT_FALSE(HasTwoTemperatures({}));
}

}  // namespace
