// A series of readings, on F4.
#pragma once
#include "app/app_state.h"

// Number readings Delay seconds apart, written to the data file when
// WriteToFile is 1 and plotted afterwards when ExecuteGnuplot is 1.
void RunMeasurementSeries(AppState& state);
