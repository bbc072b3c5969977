// One reading as F3 and every reading of a series take it.
#pragma once
#include "app/app_state.h"

// Low-battery warning, "measuring...", discharge, measure, discharge; the
// result becomes LastReading.
void TakeReading(AppState& state);
// The fault of a reading from the sensor's own verdict and the value; in
// calibration mode (ModeNormalisedTime) the value is a time, which has no bounds.
ReadingFault FaultOfReading(bool sensorFault, double value, int16_t showTime);
// F3: a reading shown with the bar down to -20 inclusive.
void RunSingleMeasurement(AppState& state);
