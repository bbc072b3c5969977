// kalvcal --plot: the points and the fitted curve of temperature against
// normalised time, and the residuals beside them, drawn by gnuplot into a
// PNG file for a builder who would rather look than read.
//
// gnuplot runs without a shell: its script is a private temporary file that
// holds the points themselves, and the picture comes back on its standard
// output, so no name of the user's is ever part of a gnuplot command. The
// file is written whole or not at all (files/publish_file.h).
//
// Calls the C library, the whole-file writing of files/ and
// gnuplot on the PATH; kalvcal's fit (calibration_fit_run.h) calls it.
#pragma once
#include <string>
#include <vector>

#include "calibrate/calibration_fit.h"
#include "calibrate/calibration_points.h"
#include "files/failure.h"

// The gnuplot script for the fit (pngcairo to standard output).
std::string CalibrationPlotScript(const std::vector<CalibrationPoint>& points,
                                  const CalibrationFit& fit, PointTiming timing);
// Runs gnuplot on the script and writes the picture to fileName; the
// failure when the file was not written.
Failure PlotCalibration(const std::vector<CalibrationPoint>& points, const CalibrationFit& fit,
                        PointTiming timing, const char* fileName);
