// What one key does to a dialog: pure logic over the dialog's working
// memory, so that the whole key handling can be checked without a screen.
//
// The focused item is offered each key first; what it does not take, the
// dialog handles:
//   F10 ends the run with DialogAccepted, F9 with DialogCancelled, anywhere.
//   Enter or Space on a button ends it with the button's item number.
//   Esc ends it with DialogCancelled, except that a focused edit field or
//     option list that took keys since it got the focus first gets back the
//     text it had then; the next Esc cancels.
//   Tab, Down, Right and Enter move the focus to the next item (the last
//     wraps to the first); Shift-Tab, Up and Left to the previous one.
//   An edit field or option list keeps Left and Right (cursor, also at its
//     ends), Home, End, Backspace, Del, Ins (insert or overwrite, for the
//     whole dialog) and the character keys 20h..FFh (typed up to its limit).
//   Down on an option list opens its choices: Up and Down move, Enter or
//     Space put the choice's text into the field, Esc closes them; F9 and F10
//     still end the run, every other key is ignored while they are open.
//   Space toggles a check box. Every other key is ignored.
#pragma once
#include <cstdint>

#include "platform/dialog/private/dialog_state.h"

constexpr int DialogAccepted = -1;   // F10
constexpr int DialogCancelled = -2;  // F9 or Esc

// What must be drawn again after a key.
enum class DialogRedraw {
  Nothing,
  FocusedItem,   // the focused item's contents or cursor changed
  FocusChange,   // the previously focused item and the focused one
  ChoiceList,    // the open list of choices (opened or highlight moved)
  Everything     // the list of choices closed: all it covered, every item
};

struct DialogKeyOutcome {
  bool ends = false;   // the run is over
  int result = 0;      // when it ends: DialogAccepted, DialogCancelled or a button
  DialogRedraw redraw = DialogRedraw::Nothing;
  int previousFocus = -1;  // with FocusChange
};

DialogKeyOutcome HandleDialogKey(DialogState& state, const DialogDescription& description,
                                 uint16_t key);
