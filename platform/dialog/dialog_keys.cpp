/*
 * Turns one key into changes to a dialog's working memory, plus an outcome telling whether the run
 * ends and what to redraw. HandleDialogKey tries F9 and F10 first, then the open choice list, then
 * the focused field, check box or button, and last the dialog-wide Esc and focus moves.
 * Description items and state items share the focus index.
 */
#include "platform/dialog/private/dialog_keys.h"

#include <string>
#include <vector>

#include "platform/dialog/private/dialog_choices.h"
#include "platform/display/keys.h"

namespace {
DialogKeyOutcome Ending(int result) {
  DialogKeyOutcome outcome;
  outcome.ends = true;
  outcome.result = result;
  return outcome;
}

DialogKeyOutcome Redrawing(DialogRedraw redraw) {
  DialogKeyOutcome outcome;
  outcome.redraw = redraw;
  return outcome;
}

// Key words whose low byte is 00h, or a control code, are not characters.
bool IsCharacterKey(uint16_t key) { return (key & 0xFF) >= 0x20; }

DialogKeyOutcome MoveFocus(DialogState& state, int step) {
  int count = static_cast<int>(state.items.size());
  DialogKeyOutcome outcome = Redrawing(DialogRedraw::FocusChange);
  outcome.previousFocus = state.focus;
  // Adding count keeps the index non-negative: focus 0, step -1 and count 4 give 3.
  GiveDialogFocus(state, (state.focus + step + count) % count);
  return outcome;
}

void TypeCharacter(DialogState& state, const DialogItem& item, char character) {
  std::string& text = state.items[static_cast<size_t>(state.focus)].text;
  size_t cursor = static_cast<size_t>(state.cursor);
  // Overwrite replaces a character only inside the text; at its end, or in insert mode, the
  // character is inserted while the text is below the limit. With limit 3 and text "abc",
  // overwrite at cursor 1 gives "axc"; insert does nothing.
  if (!state.insertMode && cursor < text.size()) {
    text[cursor] = character;
  } else if (static_cast<int>(text.size()) < item.limit) {
    text.insert(cursor, 1, character);
  } else {
    return;
  }
  ++state.cursor;
}

int ChoiceIndex(const std::vector<std::string>& choices, const std::string& text) {
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == text) return static_cast<int>(i);
  }
  // Text matching no choice highlights the first one.
  return 0;
}

// An edit field's or option list's own keys; false for a key it leaves to
// the dialog.
bool FieldTakesKey(DialogState& state, const DialogItem& item, uint16_t key) {
  std::string& text = state.items[static_cast<size_t>(state.focus)].text;
  int length = static_cast<int>(text.size());
  switch (key) {
    case KeyLeft:
      if (state.cursor > 0) --state.cursor;
      return true;
    case KeyRight:
      if (state.cursor < length) ++state.cursor;
      return true;
    case KeyHome:
      state.cursor = 0;
      return true;
    case KeyEnd:
      state.cursor = length;
      return true;
    case KeyBackspace:
      if (state.cursor > 0) text.erase(static_cast<size_t>(--state.cursor), 1);
      return true;
    case KeyDel:
      if (state.cursor < length) text.erase(static_cast<size_t>(state.cursor), 1);
      return true;
    case KeyIns:
      state.insertMode = !state.insertMode;
      return true;
    case KeyDown: {
      std::vector<std::string> choices = SplitDialogChoices(item.choices);
      // Down is left to the dialog, as a focus move, on an edit field or on an option list without
      // choices, so the list never opens empty.
      if (item.kind != DialogItemKind::OptionList || choices.empty()) return false;
      state.listOpen = true;
      state.listChoice = ChoiceIndex(choices, text);
      return true;
    }
    default:
      // Keys whose low byte is below 20h fall through to the dialog's handling.
      if (!IsCharacterKey(key)) return false;
      TypeCharacter(state, item, static_cast<char>(key & 0xFF));
      return true;
  }
}

DialogKeyOutcome ChoiceListKey(DialogState& state, const DialogItem& item, uint16_t key) {
  std::vector<std::string> choices = SplitDialogChoices(item.choices);
  int last = static_cast<int>(choices.size()) - 1;
  switch (key) {
    case KeyUp:
      if (state.listChoice > 0) --state.listChoice;
      return Redrawing(DialogRedraw::ChoiceList);
    case KeyDown:
      if (state.listChoice < last) ++state.listChoice;
      return Redrawing(DialogRedraw::ChoiceList);
    case KeyEnter:
    case KeySpace: {
      std::string& text = state.items[static_cast<size_t>(state.focus)].text;
      const std::string& choice = choices[static_cast<size_t>(state.listChoice)];
      // The choice is cut to the field's limit, as typing would be; a limit of 0 or less leaves
      // the field empty.
      text = choice.substr(0, static_cast<size_t>(item.limit > 0 ? item.limit : 0));
      state.cursor = static_cast<int>(text.size());
      state.listOpen = false;
      return Redrawing(DialogRedraw::Everything);
    }
    case KeyEsc:
      state.listOpen = false;
      return Redrawing(DialogRedraw::Everything);
    default:
      return Redrawing(DialogRedraw::Nothing);
  }
}
}  // namespace

DialogKeyOutcome HandleDialogKey(DialogState& state, const DialogDescription& description,
                                 uint16_t key) {
  // These are handled before the list and the field so that they end the run from anywhere; an
  // open list is closed first and its area must be redrawn.
  if (key == KeyF10 || key == KeyF9) {
    DialogKeyOutcome outcome = Ending(key == KeyF10 ? DialogAccepted : DialogCancelled);
    if (state.listOpen) {
      state.listOpen = false;
      outcome.redraw = DialogRedraw::Everything;
    }
    return outcome;
  }
  // A focus of -1 means there are no items, and of the remaining keys only Esc can still end the
  // run.
  if (state.focus < 0) return key == KeyEsc ? Ending(DialogCancelled) : DialogKeyOutcome();

  const DialogItem& item = description.items[state.focus];
  if (state.listOpen) return ChoiceListKey(state, item, key);

  if (DialogItemHasText(item)) {
    if (FieldTakesKey(state, item, key)) {
      state.fieldTookKeys = true;
      // Down on an option list has just opened its choices, so the list is drawn instead of the
      // field.
      return Redrawing(state.listOpen ? DialogRedraw::ChoiceList : DialogRedraw::FocusedItem);
    }
    // The first Esc after editing restores the text the field had when it got the focus and clears
    // the flag, so a second Esc falls through to cancel.
    if (key == KeyEsc && state.fieldTookKeys) {
      state.items[static_cast<size_t>(state.focus)].text = state.textAtFocus;
      state.cursor = static_cast<int>(state.textAtFocus.size());
      state.fieldTookKeys = false;
      return Redrawing(DialogRedraw::FocusedItem);
    }
  } else if (item.kind == DialogItemKind::CheckBox && key == KeySpace) {
    int& check = state.items[static_cast<size_t>(state.focus)].check;
    check = !check;
    return Redrawing(DialogRedraw::FocusedItem);
  } else if (item.kind == DialogItemKind::Button && (key == KeyEnter || key == KeySpace)) {
    // A button ends the run with its own item number, which is never negative and so cannot clash
    // with the two negative results.
    return Ending(state.focus);
  }

  switch (key) {
    case KeyEsc:
      return Ending(DialogCancelled);
    case KeyTab:
    case KeyDown:
    case KeyRight:
    case KeyEnter:
      return MoveFocus(state, 1);
    case KeyShiftTab:
    case KeyUp:
    case KeyLeft:
      return MoveFocus(state, -1);
    default:
      return Redrawing(DialogRedraw::Nothing);
  }
}
