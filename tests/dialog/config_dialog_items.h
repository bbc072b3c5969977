// The settings dialog's description, as kalvex shows it: the dialog manager
// is checked against the dialog it exists for.
#pragma once
#include "platform/dialog/dialog_description.h"

// Order must follow ConfigItem below, since the tests index items by it. The seventh values
// include the text limits the typing tests rely on: 4 for the count and 20 for the data file. The
// option list's choices are split by '|', its last string is its starting text, and the final 1
// starts the gnuplot box checked.
inline const DialogItem kConfigItems[] = {
    {DialogItemKind::EditField, "# of measurements in series ", 11, 8, 340, 14, 4, nullptr, nullptr, 0},
    {DialogItemKind::EditField, "delay ", 231, 26, 138, 14, 6, nullptr, nullptr, 0},
    {DialogItemKind::EditField, "data file ", 191, 44, 270, 14, 20, nullptr, nullptr, 0},
    {DialogItemKind::OptionList, "dimension ", 191, 62, 150, 14, 20, "\xF8" "C|K|\xF8" "F", "\xF8" "C", 0},
    {DialogItemKind::CheckBox, " execute gnuplot ? ", 191, 81, 15, 15, 0, nullptr, nullptr, 1},
    {DialogItemKind::CheckBox, " calibration mode", 191, 101, 15, 15, 0, nullptr, nullptr, 0},
    {DialogItemKind::Button, "OK", 201, 122, 40, 25, 0, nullptr, nullptr, 0},
    {DialogItemKind::Button, "Cancel", 271, 122, 80, 25, 0, nullptr, nullptr, 0},
};

// 8 must equal the number of items. The dialog made from this starts with focus on kDelay.
inline const DialogDescription kConfigDialog = {kConfigItems, 8, 538, 170, 0x52, 1};

enum ConfigItem { kNumber, kDelay, kDataFile, kDimension, kGnuplot, kCalibration, kOk, kCancel };
