// A dialog's working memory: what its items hold and where the focus is.
// Made from a description and changed by the program (values) and by keys
// (dialog_keys.h); it knows nothing of the screen.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog/dialog_description.h"

struct DialogItemState {
  std::string text;  // edit field and option list, at most the item's limit
  int check = 0;     // check box: 0 or 1
};

struct DialogState {
  std::vector<DialogItemState> items;  // one per item of the description
  int focus = -1;                      // the focused item; -1 when none
  int cursor = 0;                      // focused field: 0 .. text length
  bool insertMode = true;              // false: typing overwrites
  std::string textAtFocus;             // focused field's text when it got the focus
  bool fieldTookKeys = false;          // focused field took keys since then
  bool listOpen = false;               // option list's choices shown
  int listChoice = 0;                  // the highlighted choice while open
};

// The items with their initial contents, the focus on the first-focus item
// (item 0 when that is not an item).
DialogState MakeDialogState(const DialogDescription& description);

// Moves the focus to the item: its text becomes the one Esc restores and the
// cursor goes behind its last character.
void GiveDialogFocus(DialogState& state, int item);

// Edit field or option list: the text, cut to the item's limit. On the
// focused item the new text is also the one Esc restores.
void PutDialogText(DialogState& state, const DialogDescription& description, int item,
                   const char* text);

bool DialogItemHasText(const DialogItem& item);
