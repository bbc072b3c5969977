#pragma once
#include "app/app_state.h"
#include "platform/dialog/dialog_description.h"

// The dialog F7 shows, and its items in order.
enum ConfigItem { NumberItem, DelayItem, FileItem, DimensionItem, GnuplotItem, ShowTimeItem, OkButton, CancelButton };
extern const DialogDescription ConfigDialog;

// F7: edits the series settings and calibration mode; accepting saves
// kalvex.cfg and takes every setting from it again.
void RunSettingsDialog(AppState& state);
