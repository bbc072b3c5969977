// The dialog manager: a window with edit fields, option lists, check boxes
// and buttons, made from a static description (dialog_description.h) and run
// on the keyboard until a key ends it (dialog_keys.h tells which keys do
// what).
//
// Use: DialogCreate, DialogShow, presets with DialogSetValue and
// DialogSetCheck, DialogRun, reading back with DialogGetNumber,
// DialogGetText and DialogGetCheck, DialogClose.
//
// Interface: this file and dialog_description.h.
// May call: the screen kit (screen_kit.h) to draw, the screen session
// (platform/display/screen_session.h) to read keys, and the key words of
// platform/display/keys.h.
// Called by: the programs' settings dialogs.
//
// Drawing: all items in FontMedium, ink on background, inside the window's
// client area. The focused item shows inverted (an edit field or option list
// with its cursor: a bar when typing inserts, an underline when it
// overwrites). The drawing operations leave FontMedium and ink 1 selected.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/dialog/dialog_description.h"
#include "platform/dialog/private/dialog_keys.h"
#include "platform/dialog/private/dialog_state.h"

struct Dialog {
  const DialogDescription* description = nullptr;
  DialogState state;
  int window = 0;  // the window's handle while the dialog is shown, else 0
  int originX = 0, originY = 0;  // the window's client origin while shown
};

// The items take their initial contents; the focus goes to the first-focus
// item. Nothing is drawn yet.
void DialogCreate(Dialog& dialog, const DialogDescription& description);

// Opens the window with the description's flags over (x, y) to
// (x + width, y + height) and draws every item.
void DialogShow(Dialog& dialog, int x, int y, const char* title);

// Edit field or option list: takes a copy of the text (nullptr: empty), cut
// to the item's limit, and draws the item again. Other items are left alone.
void DialogSetValue(Dialog& dialog, int item, const char* text);

// Check box: 0 unchecked, anything else checked; draws the item again.
void DialogSetCheck(Dialog& dialog, int item, int state);

// Reads keys until one ends the run: DialogAccepted (-1, F10),
// DialogCancelled (-2, F9 or Esc) or the item number of the button chosen
// with Enter or Space.
int DialogRun(Dialog& dialog);

// The item's text read as a decimal number (dialog_number.h); 0 for an item
// without text.
int16_t DialogGetNumber(const Dialog& dialog, int item);

// The item's text, cut to fit and always terminated (when bufferSize > 0);
// "" for an item without text.
void DialogGetText(const Dialog& dialog, int item, char* buffer, size_t bufferSize);

// A check box's state, 0 or 1; 0 for any other item.
int DialogGetCheck(const Dialog& dialog, int item);

// Closes the window, which puts back the screen beneath it, and frees the
// items' working memory.
void DialogClose(Dialog& dialog);
