// Hands the data file to gnuplot through the user's gnuplot.bat.
#pragma once
#include <string>

#include "app/app_state.h"

// The plot script for the data file. The name is taken by gnuplot as a file
// name and nothing else: in double quotes, a backslash or a double quote
// escaped, unless it holds a backtick, which gnuplot would run there; then
// in single quotes, "./" before a name gnuplot would take as a command or
// data of its own.
std::string PlotScriptFor(const char* fileName);
// Leaves the screen, writes thermo.gnu, runs gnuplot.bat, opens the screen
// again and redraws it from the kept reading. A script that could not be
// written whole is said on the status line, and gnuplot.bat is not run.
void RunPlotHandoff(AppState& state);
