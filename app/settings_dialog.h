#pragma once
#include "app/app_state.h"

// F7: edits the series settings and calibration mode; accepting saves
// kalvex.cfg and takes every setting from it again.
void RunSettingsDialog(AppState& state);
