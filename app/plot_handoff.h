// Hands the data file to gnuplot through the user's gnuplot.bat.
#pragma once
#include <string>

#include "app/app_state.h"

// The plot script for the data file: the name goes into a gnuplot string,
// so a backslash or a double quote in it is escaped and can add no command.
std::string PlotScriptFor(const char* fileName);
// Leaves the screen, writes thermo.gnu, runs gnuplot.bat, opens the screen
// again and redraws it from the kept reading.
void RunPlotHandoff(AppState& state);
