// One reading as F3 and every reading of a series take it.
#pragma once
#include "app/app_state.h"

// Low-battery warning, "measuring...", discharge, measure, discharge; the
// result becomes LastReading.
void TakeReading(AppState& state);
// F3: a reading shown with the bar down to -20 inclusive.
void RunSingleMeasurement(AppState& state);
