// The dialog the dialog manager's tests run: every kind of item once or
// more (three edit fields of different limits, an option list, two check
// boxes, two buttons), laid out as a popup of the thermometer's size, with
// the focus first on the second item.
#pragma once
#include "platform/dialog/dialog_description.h"

// The items in focus order, numbered as DialogRun reports them.
enum SampleItem {
  NumberItem, DelayItem, FileItem, DimensionItem, GnuplotItem, ShowTimeItem, OkButton, CancelButton
};
extern const DialogDescription SampleDialog;
