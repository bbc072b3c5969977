#include "calibrate/calibration_fit.h"

#include <algorithm>
#include <cmath>

namespace {

struct Line {
  double m, b;
};

// Least squares of y = b + m x over the points, one left out when `skip` is
// an index; sums about the means, which keeps ln t's digits when 1 / T lie
// close together.
Line FitLine(const std::vector<CalibrationPoint>& points, int skip) {
  double sumX = 0, sumY = 0;
  int n = 0;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (i == skip) continue;
    sumX += 1.0 / points[i].temperature.kelvin;
    sumY += std::log(points[i].time);
    ++n;
  }
  const double meanX = sumX / n, meanY = sumY / n;
  double sxx = 0, sxy = 0;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (i == skip) continue;
    const double dx = 1.0 / points[i].temperature.kelvin - meanX;
    sxx += dx * dx;
    sxy += dx * (std::log(points[i].time) - meanY);
  }
  const double m = sxy / sxx;
  return {m, meanY - m * meanX};
}

// The temperature the line makes of the point's time, less its own.
double Residual(const Line& line, const CalibrationPoint& point) {
  return line.m / (std::log(point.time) - line.b) - point.temperature.kelvin;
}

// Root mean square of the residuals about the line, one point left out when
// `skip` is an index.
double RmsAbout(const Line& line, const std::vector<CalibrationPoint>& points, int skip) {
  double sum = 0;
  int n = 0;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (i == skip) continue;
    const double r = Residual(line, points[i]);
    sum += r * r;
    ++n;
  }
  return std::sqrt(sum / n);
}

bool HasTwoTemperaturesWithout(const std::vector<CalibrationPoint>& points, int skip) {
  int first = skip == 0 ? 1 : 0;
  for (int i = first + 1; i < static_cast<int>(points.size()); ++i)
    if (i != skip &&
        std::fabs(points[i].temperature.kelvin - points[first].temperature.kelvin) >=
            DistinctKelvin)
      return true;
  return false;
}

// Each point is judged against the line through the others, so that its own
// error cannot pull the line toward it and hide itself. A misread end point
// also makes its neighbour stray from the rest's line, but by fewer of their
// RMS than itself, since they lie on one line without it.
void FindSuspect(const std::vector<CalibrationPoint>& points, CalibrationFit& fit) {
  if (static_cast<int>(points.size()) < SuspectMinimumPoints) return;
  double furthest = 0;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (!HasTwoTemperaturesWithout(points, i)) continue;
    const Line others = FitLine(points, i);
    if (!(others.m > 0)) continue;
    const double deviation = Residual(others, points[i]);
    const double othersRms = RmsAbout(others, points, i);
    if (std::fabs(deviation) <= SuspectRmsFactor * othersRms ||
        std::fabs(deviation) <= SuspectFloorKelvin)
      continue;
    // The others may lie on their line exactly.
    const double measure = std::fabs(deviation) / std::max(othersRms, 1e-12);
    if (measure <= furthest) continue;
    furthest = measure;
    fit.suspect = {i, deviation, othersRms};
  }
}

}  // namespace

bool HasTwoTemperatures(const std::vector<CalibrationPoint>& points) {
  return HasTwoTemperaturesWithout(points, -1);
}

CalibrationFit FitCalibration(const std::vector<CalibrationPoint>& points) {
  CalibrationFit fit;
  const Line line = FitLine(points, -1);
  fit.m = line.m;
  fit.b = line.b;
  if (!(fit.m > 0)) return fit;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    fit.residuals.push_back(Residual(line, points[i]));
    if (std::fabs(fit.residuals[i]) > std::fabs(fit.residuals[fit.largest])) fit.largest = i;
  }
  fit.rms = RmsAbout(line, points, -1);
  FindSuspect(points, fit);
  return fit;
}
