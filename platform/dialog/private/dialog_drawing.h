// Drawing a dialog's items and its open list of choices with the screen
// kit, from the items' working memory. Positions are counted from the
// window's client origin (originX, originY). Everything is drawn in
// FontMedium and ends with ink 1 selected; the caller selects FontMedium.
//
// An edit field or option list: its label, then its field framed (inverted
// with the cursor while focused; a longer text scrolls so that the cursor
// stays in sight); an option list has a drop-down mark right of its box, and
// its open list of choices hangs below the field, the highlighted one
// inverted. A check box: its square filling its box, a smaller solid square
// inside when checked, its label right of the box (inverted while focused).
// A button: a frame round its box and its label centred (inverted while
// focused).
#pragma once
#include "platform/dialog/private/dialog_state.h"

void DrawDialogItem(const DialogDescription& description, const DialogState& state, int item,
                    int originX, int originY);

// The focused option list's choices, while they are open.
void DrawDialogChoiceList(const DialogDescription& description, const DialogState& state,
                          int originX, int originY);

// Clears the place of the item's list of choices.
void EraseDialogChoiceList(const DialogDescription& description, int item, int originX,
                           int originY);
