// The settings dialog, on F7.
#pragma once
#include "app/app_state.h"
#include "platform/dialog/dialog_description.h"

// The dialog's items in focus order, numbered as DialogRun reports them.
enum ConfigItem {
  NumberItem, DelayItem, FileItem, DimensionItem, GnuplotItem, ShowTimeItem, OkButton, CancelButton
};
// The dialog as F7 shows it; the delay field has the focus first.
extern const DialogDescription ConfigDialog;

// Edits the series settings and calibration mode; accepting saves
// kalvex.cfg and takes every setting from it again.
void RunSettingsDialog(AppState& state);
