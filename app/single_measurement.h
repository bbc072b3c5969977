// One reading as F3 and every reading of a series take it.
#pragma once
#include "app/app_state.h"
#include "sensor/sensor_reading.h"

// Low-battery warning, "measuring...", discharge, measure, discharge; the
// result becomes LastReading.
void TakeReading(AppState& state);
// The fault of a reading from the sensor's own verdict and the value; in
// calibration mode (ModeNormalisedTime) the value is a time, which has no
// bounds. Why the port did not open is kept for stderr too, told once the
// display is given back.
ReadingFault FaultOfReading(const SensorReading& sensed, double value, int16_t showTime);
// F3: a reading shown with the bar down to -20 inclusive.
void RunSingleMeasurement(AppState& state);
