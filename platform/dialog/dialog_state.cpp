/*
 * Builds a dialog's working memory from its description and keeps the focus fields consistent.
 * Every focus change, and any text put into the focused item, goes through GiveDialogFocus, which
 * resets the cursor, the text Esc restores and the open list.
 */
#include "platform/dialog/private/dialog_state.h"

#include <cstring>

bool DialogItemHasText(const DialogItem& item) {
  return item.kind == DialogItemKind::EditField || item.kind == DialogItemKind::OptionList;
}

namespace {
std::string CutToLimit(const char* text, int limit) {
  if (text == nullptr || limit <= 0) return std::string();
  // strnlen reads at most limit bytes, so "abcdef" with limit 4 keeps "abcd".
  return std::string(text, strnlen(text, static_cast<size_t>(limit)));
}
}  // namespace

DialogState MakeDialogState(const DialogDescription& description) {
  DialogState state;
  for (int i = 0; i < description.itemCount; ++i) {
    const DialogItem& item = description.items[i];
    DialogItemState itemState;
    if (DialogItemHasText(item)) itemState.text = CutToLimit(item.initialText, item.limit);
    if (item.kind == DialogItemKind::CheckBox) itemState.check = item.initialCheck != 0;
    state.items.push_back(itemState);
  }
  if (description.itemCount > 0) {
    // A firstFocus outside 0..itemCount-1 falls back to item 0; with no items the focus stays -1.
    bool known = description.firstFocus >= 0 && description.firstFocus < description.itemCount;
    GiveDialogFocus(state, known ? description.firstFocus : 0);
  }
  return state;
}

void GiveDialogFocus(DialogState& state, int item) {
  state.focus = item;
  state.textAtFocus = state.items[static_cast<size_t>(item)].text;
  state.cursor = static_cast<int>(state.textAtFocus.size());
  state.fieldTookKeys = false;
  state.listOpen = false;
}

void PutDialogText(DialogState& state, const DialogDescription& description, int item,
                   const char* text) {
  state.items[static_cast<size_t>(item)].text = CutToLimit(text, description.items[item].limit);
  // Refocusing makes the new text the one Esc restores.
  if (item == state.focus) GiveDialogFocus(state, item);
}
