/*
 * Ties a static DialogDescription to its working DialogState and to a window. DialogCreate builds
 * the state, DialogShow opens the window and draws every item, and DialogRun feeds each key to
 * HandleDialogKey and redraws only what the outcome names. Each call checks the item's index and
 * kind first. An out-of-range item or one of the wrong kind changes nothing and reads back as 0 or
 * "". Drawing happens only while window is positive, so presets made before DialogShow only change
 * the state.
 */
#include "platform/dialog/dialog.h"

#include <cstring>

#include "platform/dialog/private/dialog_drawing.h"
#include "platform/dialog/private/dialog_number.h"
#include "platform/display/screen_session.h"
#include "platform/kit/screen_kit.h"

namespace {
bool IsItem(const Dialog& dialog, int item) {
  // A null description, as after DialogClose or before DialogCreate, makes every index invalid.
  return dialog.description != nullptr && item >= 0 && item < dialog.description->itemCount;
}

bool HasText(const Dialog& dialog, int item) {
  return IsItem(dialog, item) && DialogItemHasText(dialog.description->items[item]);
}

bool IsCheckBox(const Dialog& dialog, int item) {
  return IsItem(dialog, item) && dialog.description->items[item].kind == DialogItemKind::CheckBox;
}

// Items are drawn only while the window is open.
void RedrawItem(const Dialog& dialog, int item) {
  // Without a window only the state changes; DialogShow draws it later.
  if (dialog.window <= 0) return;
  UseFont(FontMedium);
  DrawDialogItem(*dialog.description, dialog.state, item, dialog.originX, dialog.originY);
}

void RedrawAfterKey(const Dialog& dialog, const DialogKeyOutcome& outcome) {
  if (dialog.window <= 0) return;
  const DialogDescription& description = *dialog.description;
  UseFont(FontMedium);
  switch (outcome.redraw) {
    case DialogRedraw::Nothing:
      break;
    case DialogRedraw::FocusChange:
      DrawDialogItem(description, dialog.state, outcome.previousFocus, dialog.originX,
                     dialog.originY);
      // On a focus change the item that lost the focus is drawn first, then the fall-through draws
      // the newly focused item.
      [[fallthrough]];
    case DialogRedraw::FocusedItem:
      DrawDialogItem(description, dialog.state, dialog.state.focus, dialog.originX,
                     dialog.originY);
      break;
    case DialogRedraw::ChoiceList:
      DrawDialogChoiceList(description, dialog.state, dialog.originX, dialog.originY);
      break;
    case DialogRedraw::Everything:
      // The list area under the focused item is erased first, because a closed drop-down list may
      // lie over other items, which are then all drawn again.
      EraseDialogChoiceList(description, dialog.state.focus, dialog.originX, dialog.originY);
      for (int item = 0; item < description.itemCount; ++item) {
        DrawDialogItem(description, dialog.state, item, dialog.originX, dialog.originY);
      }
      break;
  }
}
}  // namespace

void DialogCreate(Dialog& dialog, const DialogDescription& description) {
  dialog.description = &description;
  dialog.state = MakeDialogState(description);
  dialog.window = 0;
}

void DialogShow(Dialog& dialog, int x, int y, const char* title) {
  // A second DialogShow while the dialog is shown does nothing, so no second window is opened.
  if (dialog.description == nullptr || dialog.window > 0) return;
  const DialogDescription& description = *dialog.description;
  dialog.window = WindowOpen(description.flags, x, y, x + description.width,
                             y + description.height, title);
  WindowClientOrigin(dialog.window, &dialog.originX, &dialog.originY);
  for (int item = 0; item < description.itemCount; ++item) RedrawItem(dialog, item);
}

void DialogSetValue(Dialog& dialog, int item, const char* text) {
  if (!HasText(dialog, item)) return;
  PutDialogText(dialog.state, *dialog.description, item, text);
  RedrawItem(dialog, item);
}

void DialogSetCheck(Dialog& dialog, int item, int state) {
  if (!IsCheckBox(dialog, item)) return;
  // Any non-zero state is stored as checked.
  dialog.state.items[static_cast<size_t>(item)].check = state != 0;
  RedrawItem(dialog, item);
}

int DialogRun(Dialog& dialog) {
  if (dialog.description == nullptr) return DialogCancelled;
  for (;;) {
    DialogKeyOutcome outcome = HandleDialogKey(dialog.state, *dialog.description, NextKey());
    RedrawAfterKey(dialog, outcome);
    if (outcome.ends) return outcome.result;
  }
}

int16_t DialogGetNumber(const Dialog& dialog, int item) {
  if (!HasText(dialog, item)) return 0;
  return ParseDialogNumber(dialog.state.items[static_cast<size_t>(item)].text.c_str());
}

void DialogGetText(const Dialog& dialog, int item, char* buffer, size_t bufferSize) {
  if (buffer == nullptr || bufferSize == 0) return;
  buffer[0] = '\0';
  if (!HasText(dialog, item)) return;
  const std::string& text = dialog.state.items[static_cast<size_t>(item)].text;
  // The copy is cut to leave room for the terminator: text "12345" with bufferSize 4 gives "123".
  size_t length = text.size() < bufferSize ? text.size() : bufferSize - 1;
  memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

int DialogGetCheck(const Dialog& dialog, int item) {
  if (!IsCheckBox(dialog, item)) return 0;
  return dialog.state.items[static_cast<size_t>(item)].check;
}

void DialogClose(Dialog& dialog) {
  if (dialog.window > 0) WindowClose(dialog.window);
  // Resetting clears the description pointer, so every later call does nothing until DialogCreate
  // runs again.
  dialog = Dialog();
}
