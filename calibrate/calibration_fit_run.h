// kalvcal --fit: m and b from a points file (calibration_points.h) by least
// squares (calibration_fit.h), printed in the form the dialogue prints them,
// with each point's residual; on request written into kalvex.cfg through the
// settings store, and plotted (calibration_plot.h).
//
// Calls the points, the fit, the plot and, for --write, the settings store;
// kalvcal_main.cpp calls it.
#pragma once

struct FitRequest {
  const char* pointsFile = nullptr;  // "-" for standard input
  const char* writeFile = nullptr;   // --write: a kalvex.cfg
  const char* plotFile = nullptr;    // --plot: a PNG file
};

// Exit statuses beside 0 (a sound fit) and 2 (input that is no points file,
// or too few points).
constexpr int UnsoundFitStatus = 3;   // m of 0 or below: no thermistor's
constexpr int FileNotWrittenStatus = 5;  // --write or --plot failed

// The whole run: reads, fits, prints on stdout, names faults and likely
// misreadings on stderr, writes and plots. Returns the exit status.
int RunCalibrationFit(const FitRequest& request);
