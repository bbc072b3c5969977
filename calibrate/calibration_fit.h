// The least-squares calibration over many points: the straight line
// ln t = b + m / T through (1 / T, ln t) of every point, T in kelvin, and how
// far each point lies from it in kelvin, so that one misread thermometer
// shows instead of moving every later reading.
//
// Calls the standard library only; kalvcal's fit (calibration_fit_run.h)
// calls it.
#pragma once
#include <vector>

#include "calibrate/calibration_points.h"

// A point that lies further than this from the others' line, and further
// than SuspectRmsFactor times the others' RMS, may be a misreading; of such
// points, the one furthest out in the others' RMS is named.
constexpr double SuspectFloorKelvin = 0.1;
constexpr double SuspectRmsFactor = 3.0;
// With fewer points the others' line says too little.
constexpr int SuspectMinimumPoints = 4;
// Temperatures closer than this count as one.
constexpr double DistinctKelvin = 1e-6;

struct Suspect {
  int index = -1;    // of the point; -1 when none is suspect
  double deviation = 0;  // K from the line through the other points
  double othersRms = 0;  // K, the RMS of the others about their own line
};

struct CalibrationFit {
  double m = 0, b = 0;
  // Per point: the temperature that m and b make of its time, less the
  // point's own, in K.
  std::vector<double> residuals;
  double rms = 0;
  int largest = 0;  // index of the largest residual by size
  Suspect suspect;
};

// True when the points hold at least two temperatures DistinctKelvin apart.
bool HasTwoTemperatures(const std::vector<CalibrationPoint>& points);
// The fit; residuals and the suspect only when m is above 0 (a thermistor's).
// Needs HasTwoTemperatures.
CalibrationFit FitCalibration(const std::vector<CalibrationPoint>& points);
