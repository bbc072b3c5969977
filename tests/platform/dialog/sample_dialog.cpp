/*
 * Defines the sample dialog that the header declares: an item table in focus order and a
 * description that puts the table together with the dialog's size, its window flags and DelayItem
 * as the item first in focus.
 */
#include "tests/platform/dialog/sample_dialog.h"

#include "platform/kit/windows.h"

namespace {
// The rows stand in the order of the SampleItem enum, so each enum value is its row's index, and
// the count of 8 given in SampleDialog must match the number of rows.
const DialogItem SampleItems[] = {
    {DialogItemKind::EditField, "number of entries in a row  ", 11, 8, 340, 14, 4, nullptr,
     nullptr, 0},
    {DialogItemKind::EditField, "pause ", 231, 26, 138, 14, 6, nullptr, nullptr, 0},
    {DialogItemKind::EditField, "file name ", 191, 44, 270, 14, 20, nullptr, nullptr, 0},
    {DialogItemKind::OptionList, "unit list ", 191, 62, 150, 14, 20, "\xF8" "C|K|\xF8" "F",
     "\xF8" "C", 0},
    {DialogItemKind::CheckBox, " run the plotter ? ", 191, 81, 15, 15, 0, nullptr, nullptr, 1},
    {DialogItemKind::CheckBox, " keep a raw count", 191, 101, 15, 15, 0, nullptr, nullptr, 0},
    {DialogItemKind::Button, "OK", 201, 122, 40, 25, 0, nullptr, nullptr, 0},
    {DialogItemKind::Button, "Cancel", 271, 122, 80, 25, 0, nullptr, nullptr, 0},
};
}  // namespace

// Saved under, shadowed, with a frame two pixels thick, as the programs' popups.
const DialogDescription SampleDialog = {SampleItems, 8, 538, 170,
                                       WindowSaveUnder | WindowShadow | 2, DelayItem};
