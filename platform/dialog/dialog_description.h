// The static description of a dialog: its window and its items, in focus
// order. A dialog keeps a pointer to its description, so descriptions are
// static tables that outlive every dialog made from them.
#pragma once

enum class DialogItemKind { EditField, OptionList, CheckBox, Button };

// x, y, width and height in pixels, counted from the window's client origin.
// An edit field or option list draws its label at the left of its box and its
// field in the rest; a check box draws its square in its box and the label to
// the right of it; a button draws its label centred in its box.
struct DialogItem {
  DialogItemKind kind;
  const char* label;        // code page 437; nullptr for none
  int x, y, width, height;
  int limit;                // edit field and option list: most characters
  const char* choices;      // option list: the choices, split at '|'
  const char* initialText;  // edit field and option list; nullptr for empty
  int initialCheck;         // check box: 0 or 1
};

struct DialogDescription {
  const DialogItem* items;
  int itemCount;
  int width, height;  // the window spans (x, y) to (x + width, y + height)
  int flags;          // WindowOpen flags
  int firstFocus;     // the item that has the focus when the dialog is made
};
