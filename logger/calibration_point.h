// kalvlog --point TEMPERATURE: one calibration point for kalvcal --fit. The
// sensor is held at a known temperature; kalvlog takes CalibrationReadings
// readings as calibration mode takes one (the normalised time, no
// calibration needed, in the timing kalvex.cfg sets: sensor_reading.h) and
// appends the temperature and their median time to the points file
// (calibrate/calibration_points.h), which it makes with a first line naming
// that timing. It draws no screen and writes no data
// file, journal or other output.
//
// Calls the sensor, the platform's start-up checks and the points file's
// format; kalvlog_main.cpp calls it with the timing of the settings it took.
#pragma once
#include "calibrate/calibration_points.h"
#include "sensor/sensor_reading.h"

constexpr int CalibrationReadings = 5;
constexpr const char* DefaultPointsFile = "points.txt";

// The point's line on stdout once it is in the file; `timing` is the one
// kalvex.cfg's [Physics] Timing= sets. Returns 0; 2 for a
// platform variable it cannot use or a points file of the other timing (or
// none of kalvlog's); 3 for a sensor fault; 4 when the file could not be
// written. Nothing is written to the file unless the whole line is.
int RunCalibrationPoint(const PointTemperature& temperature, const char* pointsFile,
                        SensorTiming timing);
