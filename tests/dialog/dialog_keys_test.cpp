// The dialog's key handling, checked as pure logic on the settings dialog's
// description: (focus, text, keys) -> (focus, text, cursor, result).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog_keys.h"
#include "platform/display/keys.h"
#include "tests/dialog/config_dialog_items.h"

namespace {

// kGoesOn must differ from every result a run can end with, button indices kOk and kCancel
// included. kAny must differ from every cursor position.
constexpr int kGoesOn = 100;  // expected: no key ended the run
constexpr int kAny = -100;    // expected: not checked

// Each byte becomes a key with a zero high byte. Going through unsigned char keeps bytes above 127
// as 0x80 to 0xFF.
std::vector<uint16_t> Typed(const std::string& text) {
  std::vector<uint16_t> keys;
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}

// a is taken by value and returned, so the caller's vectors stay unchanged.
std::vector<uint16_t> Join(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct KeyCase {
  const char* name;
  int focus;             // focus given first
  const char* text;      // the focused field's text given first; nullptr: as made
  std::vector<uint16_t> keys;
  int expectedResult;    // kGoesOn, or what the last key ends the run with
  int expectedFocus;
  const char* expectedText;  // the start focus item's text; nullptr: not checked
  int expectedCursor;        // kAny: not checked
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Runs the keys; only the last may end the run.
DialogKeyOutcome RunKeys(DialogState& state, const std::vector<uint16_t>& keys) {
  // Returns the last key's outcome. An earlier key that ends the run is itself a failure, since
  // later keys would not reach the dialog.
  DialogKeyOutcome outcome;
  for (size_t i = 0; i < keys.size(); ++i) {
    outcome = HandleDialogKey(state, kConfigDialog, keys[i]);
    if (i + 1 < keys.size()) {
      EXPECT_FALSE(outcome.ends) << "key " << i << " ended the run";
    }
  }
  return outcome;
}

// Gives each instantiated case its own name in the test id. Names must be unique and made of
// letters, digits and underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

class DialogKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeyTable, KeysGiveStateAndResult) {
  const KeyCase& c = GetParam();
  DialogState state = MakeDialogState(kConfigDialog);
  GiveDialogFocus(state, c.focus);
  // Focus is given before the preset text, so the preset is what Esc restores.
  if (c.text != nullptr) PutDialogText(state, kConfigDialog, c.focus, c.text);

  DialogKeyOutcome outcome = RunKeys(state, c.keys);

  EXPECT_EQ(outcome.ends ? outcome.result : kGoesOn, c.expectedResult);
  EXPECT_EQ(state.focus, c.expectedFocus);
  if (c.expectedText != nullptr) {
    EXPECT_EQ(state.items[c.focus].text, c.expectedText);
  }
  if (c.expectedCursor != kAny) {
    EXPECT_EQ(state.cursor, c.expectedCursor);
  }
}

// Exactly the data file's 20-character limit.
const std::string k20 = "abcdefghijklmnopqrst";

// Tab, Down and Right move focus on, and Shift-Tab, Up and Left move it back, wrapping between the
// first and last of the eight items, so eight Tabs return to the start. Enter in a field or on a
// check box moves on. Up on the option list moves back, while Down opens its list.
INSTANTIATE_TEST_SUITE_P(
    FocusMoves, DialogKeyTable,
    ::testing::Values(
        KeyCase{"TabToNext", kDelay, nullptr, {KeyTab}, kGoesOn, kDataFile, nullptr, kAny},
        KeyCase{"DownToNext", kNumber, nullptr, {KeyDown}, kGoesOn, kDelay, nullptr, kAny},
        KeyCase{"RightOnCheckBox", kGnuplot, nullptr, {KeyRight}, kGoesOn, kCalibration, nullptr, kAny},
        KeyCase{"EnterInFieldMovesOn", kDelay, "12", {KeyEnter}, kGoesOn, kDataFile, "12", kAny},
        KeyCase{"EnterOnCheckBox", kCalibration, nullptr, {KeyEnter}, kGoesOn, kOk, nullptr, kAny},
        KeyCase{"TabWrapsLastToFirst", kCancel, nullptr, {KeyTab}, kGoesOn, kNumber, nullptr, kAny},
        KeyCase{"ShiftTabWrapsFirstToLast", kNumber, nullptr, {KeyShiftTab}, kGoesOn, kCancel, nullptr, kAny},
        KeyCase{"UpWrapsFirstToLast", kNumber, nullptr, {KeyUp}, kGoesOn, kCancel, nullptr, kAny},
        KeyCase{"UpOnOptionListMovesBack", kDimension, nullptr, {KeyUp}, kGoesOn, kDataFile, nullptr, kAny},
        KeyCase{"LeftOnButton", kOk, nullptr, {KeyLeft}, kGoesOn, kCalibration, nullptr, kAny},
        KeyCase{"RightOnLastButtonWraps", kCancel, nullptr, {KeyRight}, kGoesOn, kNumber, nullptr, kAny},
        KeyCase{"AllRoundWithTab", kDelay, nullptr, std::vector<uint16_t>(8, KeyTab), kGoesOn, kDelay, nullptr, kAny}),
    CaseName<KeyCase>);

// In a field, Left and Right move the cursor instead of the focus, stopping at 0 and at the text's
// end. The option list's text edits like a field, and Space is typed as a character.
INSTANTIATE_TEST_SUITE_P(
    FieldKeepsItsKeys, DialogKeyTable,
    ::testing::Values(
        KeyCase{"LeftMovesCursor", kDataFile, "abc", {KeyLeft}, kGoesOn, kDataFile, "abc", 2},
        KeyCase{"LeftAtStartStays", kDataFile, "", {KeyLeft}, kGoesOn, kDataFile, "", 0},
        KeyCase{"RightAtEndStays", kDataFile, "abc", {KeyRight}, kGoesOn, kDataFile, "abc", 3},
        KeyCase{"LeftThenRight", kDataFile, "abc", {KeyLeft, KeyLeft, KeyRight}, kGoesOn, kDataFile, "abc", 2},
        KeyCase{"OptionListKeepsRight", kDimension, "K", {KeyRight}, kGoesOn, kDimension, "K", 1},
        KeyCase{"SpaceTypesInField", kDataFile, "a", {KeySpace}, kGoesOn, kDataFile, "a ", 2}),
    CaseName<KeyCase>);

// Down opens the list on the choice matching the text, or on the first if none matches; further
// Downs and Ups move without passing the ends. Enter or Space takes the choice and puts the cursor
// after it. Esc, F10 and F9 close the list without taking it, and F10 and F9 also end the run.
// While the list is open, Tab and typed characters are ignored; closed, the text takes any typed
// character.
INSTANTIATE_TEST_SUITE_P(
    OptionListChoices, DialogKeyTable,
    ::testing::Values(
        KeyCase{"DownOpensAndEnterKeeps", kDimension, nullptr, {KeyDown, KeyEnter}, kGoesOn, kDimension, "\xF8" "C", 2},
        KeyCase{"ChooseSecond", kDimension, nullptr, {KeyDown, KeyDown, KeyEnter}, kGoesOn, kDimension, "K", 1},
        KeyCase{"ChooseThirdWithSpace", kDimension, nullptr, {KeyDown, KeyDown, KeyDown, KeySpace}, kGoesOn, kDimension, "\xF8" "F", 2},
        KeyCase{"DownStopsAtLast", kDimension, nullptr, {KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter}, kGoesOn, kDimension, "\xF8" "F", kAny},
        KeyCase{"OpensOnCurrentText", kDimension, "K", {KeyDown, KeyUp, KeyEnter}, kGoesOn, kDimension, "\xF8" "C", kAny},
        KeyCase{"UpStopsAtFirst", kDimension, "K", {KeyDown, KeyUp, KeyUp, KeyEnter}, kGoesOn, kDimension, "\xF8" "C", kAny},
        KeyCase{"UnknownTextOpensOnFirst", kDimension, "xy", {KeyDown, KeyDown, KeyEnter}, kGoesOn, kDimension, "K", kAny},
        KeyCase{"EscClosesWithoutChoosing", kDimension, nullptr, {KeyDown, KeyDown, KeyEsc}, kGoesOn, kDimension, "\xF8" "C", kAny},
        KeyCase{"TabIgnoredWhileOpen", kDimension, nullptr, {KeyDown, KeyTab, KeyEnter}, kGoesOn, kDimension, "\xF8" "C", kAny},
        KeyCase{"TypingIgnoredWhileOpen", kDimension, nullptr, {KeyDown, 'x', KeyEnter}, kGoesOn, kDimension, "\xF8" "C", kAny},
        KeyCase{"F10WhileOpen", kDimension, nullptr, {KeyDown, KeyDown, KeyF10}, DialogAccepted, kDimension, "\xF8" "C", kAny},
        KeyCase{"F9WhileOpen", kDimension, nullptr, {KeyDown, KeyF9}, DialogCancelled, kDimension, nullptr, kAny},
        KeyCase{"TypedLowerCase", kDimension, nullptr, {KeyBackspace, 'c'}, kGoesOn, kDimension, "\xF8" "c", 2}),
    CaseName<KeyCase>);

// A character that would pass the limit is refused even in the middle. Ins switches to overwrite,
// which replaces the character at the cursor and appends at the end, so it works at the limit; a
// second Ins switches back. Only a key's low byte is typed, so 0x1E61 types 'a'.
INSTANTIATE_TEST_SUITE_P(
    TypingAndEditing, DialogKeyTable,
    ::testing::Values(
        KeyCase{"TwentyTaken", kDataFile, nullptr, Typed(k20), kGoesOn, kDataFile, k20.c_str(), 20},
        KeyCase{"NoTwentyFirst", kDataFile, nullptr, Typed(k20 + "u"), kGoesOn, kDataFile, k20.c_str(), 20},
        KeyCase{"NumberLimitFour", kNumber, nullptr, Typed("12345"), kGoesOn, kNumber, "1234", 4},
        KeyCase{"InsertAtLimitRefused", kNumber, "1234", {KeyHome, '9'}, kGoesOn, kNumber, "1234", 0},
        KeyCase{"InsertInMiddle", kDelay, "15", {KeyLeft, '2'}, kGoesOn, kDelay, "125", 2},
        KeyCase{"OverwriteAfterIns", kDataFile, "abc", {KeyHome, KeyIns, 'x', 'y'}, kGoesOn, kDataFile, "xyc", 2},
        KeyCase{"OverwriteAtEndAppends", kDataFile, "ab", {KeyIns, 'c'}, kGoesOn, kDataFile, "abc", 3},
        KeyCase{"OverwriteAtLimit", kNumber, "1234", {KeyHome, KeyIns, '9'}, kGoesOn, kNumber, "9234", 1},
        KeyCase{"InsTwiceInsertsAgain", kDataFile, "abc", {KeyHome, KeyIns, KeyIns, 'x'}, kGoesOn, kDataFile, "xabc", 1},
        KeyCase{"HomeDel", kDataFile, "abcd", {KeyHome, KeyDel}, kGoesOn, kDataFile, "bcd", 0},
        KeyCase{"DelAtEndNothing", kDataFile, "abcd", {KeyDel}, kGoesOn, kDataFile, "abcd", 4},
        KeyCase{"Backspace", kDataFile, "abcd", {KeyLeft, KeyBackspace}, kGoesOn, kDataFile, "abd", 2},
        KeyCase{"BackspaceAtStartNothing", kDataFile, "abcd", {KeyHome, KeyBackspace}, kGoesOn, kDataFile, "abcd", 0},
        KeyCase{"EndAfterHome", kDataFile, "abcd", {KeyHome, KeyEnd}, kGoesOn, kDataFile, "abcd", 4},
        KeyCase{"CharacterWithScanCode", kDataFile, "", {0x1E61, 0x00F8}, kGoesOn, kDataFile, "a\xF8", 2},
        KeyCase{"HighestCharacter", kDataFile, "", {0x00FF}, kGoesOn, kDataFile, "\xFF", 1}),
    CaseName<KeyCase>);

// Esc on a field changed since it got focus restores the text it had then, with the cursor at its
// end; Esc with nothing changed cancels. Regaining focus sets a new restore point, so after Tab
// and Shift-Tab, Esc gives back 'ab'. An ignored key counts as no change. On the check box and
// button here, Esc cancels at once, even after a toggle.
INSTANTIATE_TEST_SUITE_P(
    EscRestoresThenCancels, DialogKeyTable,
    ::testing::Values(
        KeyCase{"UntouchedFieldCancels", kDelay, "10", {KeyEsc}, DialogCancelled, kDelay, "10", kAny},
        KeyCase{"TypedFieldRestores", kDelay, "10", Join(Typed("5"), {KeyEsc}), kGoesOn, kDelay, "10", 2},
        KeyCase{"SecondEscCancels", kDelay, "10", Join(Typed("5"), {KeyEsc, KeyEsc}), DialogCancelled, kDelay, "10", kAny},
        KeyCase{"EditedThenRestored", kDataFile, "x.dat", {KeyHome, KeyDel, KeyDel, KeyEsc}, kGoesOn, kDataFile, "x.dat", 5},
        KeyCase{"RestoresTextOfLatestFocus", kDataFile, "", Join(Join(Typed("ab"), {KeyTab, KeyShiftTab}), Join(Typed("c"), {KeyEsc})), kGoesOn, kDataFile, "ab", 2},
        KeyCase{"IgnoredKeyIsNotTaken", kDelay, "10", {KeyPgUp, KeyEsc}, DialogCancelled, kDelay, "10", kAny},
        KeyCase{"OptionListChoiceRestored", kDimension, nullptr, {KeyDown, KeyDown, KeyEnter, KeyEsc}, kGoesOn, kDimension, "\xF8" "C", kAny},
        KeyCase{"OnCheckBoxCancels", kGnuplot, nullptr, {KeySpace, KeyEsc}, DialogCancelled, kGnuplot, nullptr, kAny},
        KeyCase{"OnButtonCancels", kOk, nullptr, {KeyEsc}, DialogCancelled, kOk, nullptr, kAny}),
    CaseName<KeyCase>);

// F10 accepts and F9 cancels from any item, and both leave the text typed so far in the state.
// Enter or Space on a button ends the run with that button's index as the result.
INSTANTIATE_TEST_SUITE_P(
    EndingKeys, DialogKeyTable,
    ::testing::Values(
        KeyCase{"F10InFieldBeingTyped", kDelay, "", Join(Typed("12"), {KeyF10}), DialogAccepted, kDelay, "12", kAny},
        KeyCase{"F10OnButton", kCancel, nullptr, {KeyF10}, DialogAccepted, kCancel, nullptr, kAny},
        KeyCase{"F9InField", kDataFile, "ab", Join(Typed("c"), {KeyF9}), DialogCancelled, kDataFile, "abc", kAny},
        KeyCase{"F9OnCheckBox", kGnuplot, nullptr, {KeyF9}, DialogCancelled, kGnuplot, nullptr, kAny},
        KeyCase{"EnterOnOk", kOk, nullptr, {KeyEnter}, kOk, kOk, nullptr, kAny},
        KeyCase{"SpaceOnOk", kOk, nullptr, {KeySpace}, kOk, kOk, nullptr, kAny},
        KeyCase{"EnterOnCancel", kCancel, nullptr, {KeyEnter}, kCancel, kCancel, nullptr, kAny},
        KeyCase{"SpaceOnCancel", kCancel, nullptr, {KeySpace}, kCancel, kCancel, nullptr, kAny},
        KeyCase{"TabThenEnterOnOk", kCalibration, nullptr, {KeyTab, KeyEnter}, kOk, kOk, nullptr, kAny}),
    CaseName<KeyCase>);

// A key with a zero low byte is an extended key, not a character. The control codes 0x01, 0x0A and
// 0x1F are not typed, whatever the high byte. Characters and editing keys do nothing on check
// boxes and buttons.
INSTANTIATE_TEST_SUITE_P(
    IgnoredKeys, DialogKeyTable,
    ::testing::Values(
        KeyCase{"PgUpInField", kDataFile, "ab", {KeyPgUp}, kGoesOn, kDataFile, "ab", 2},
        KeyCase{"PgDnOnButton", kOk, nullptr, {KeyPgDn}, kGoesOn, kOk, nullptr, kAny},
        KeyCase{"OtherFunctionKeys", kDataFile, "ab", {KeyF1, KeyF3, KeyF7, KeyShiftF1, KeyCtrlF1, KeyAltF1}, kGoesOn, kDataFile, "ab", 2},
        KeyCase{"LowByteZeroIsNoCharacter", kDataFile, "ab", {0x1E00, 0x2000}, kGoesOn, kDataFile, "ab", 2},
        KeyCase{"ControlCodesNotTyped", kDataFile, "ab", {0x0001, 0x1C0A, 0x001F}, kGoesOn, kDataFile, "ab", 2},
        KeyCase{"CharacterOnCheckBox", kGnuplot, nullptr, {'x'}, kGoesOn, kGnuplot, nullptr, kAny},
        KeyCase{"CharacterOnButton", kOk, nullptr, {'x'}, kGoesOn, kOk, nullptr, kAny},
        KeyCase{"HomeOnButton", kOk, nullptr, {KeyHome, KeyEnd, KeyIns, KeyDel, KeyBackspace}, kGoesOn, kOk, nullptr, kAny}),
    CaseName<KeyCase>);

// Space flips only the focused box and keeps the focus there. kGnuplot starts checked, as its
// description sets it.
TEST(DialogKeys, SpaceTogglesCheckBox) {
  DialogState state = MakeDialogState(kConfigDialog);
  GiveDialogFocus(state, kGnuplot);
  ASSERT_EQ(state.items[kGnuplot].check, 1);
  HandleDialogKey(state, kConfigDialog, KeySpace);
  EXPECT_EQ(state.items[kGnuplot].check, 0);
  HandleDialogKey(state, kConfigDialog, KeySpace);
  EXPECT_EQ(state.items[kGnuplot].check, 1);
  EXPECT_EQ(state.items[kCalibration].check, 0);
  EXPECT_EQ(state.focus, kGnuplot);
}

// Focus starts on kDelay, not on the first item. Each item starts with its description's text and
// check.
TEST(DialogKeys, MadeWithInitialContentsAndFirstFocus) {
  DialogState state = MakeDialogState(kConfigDialog);
  EXPECT_EQ(state.focus, kDelay);
  EXPECT_EQ(state.items[kDimension].text, "\xF8" "C");
  EXPECT_EQ(state.items[kNumber].text, "");
  EXPECT_EQ(state.items[kGnuplot].check, 1);
  EXPECT_EQ(state.items[kCalibration].check, 0);
}

// Focus is already on kDelay, so the preset becomes the restore point: Esc returns '30', not the
// empty text the item was made with.
TEST(DialogKeys, PresetOnFocusedFieldIsWhatEscRestores) {
  DialogState state = MakeDialogState(kConfigDialog);
  PutDialogText(state, kConfigDialog, kDelay, "30");
  for (uint16_t key : Typed("7")) HandleDialogKey(state, kConfigDialog, key);
  ASSERT_EQ(state.items[kDelay].text, "307");
  HandleDialogKey(state, kConfigDialog, KeyEsc);
  EXPECT_EQ(state.items[kDelay].text, "30");
}

// Presets are cut to the item's limit, 4 and 20 here, and a null text empties the item.
TEST(DialogKeys, PresetIsCutToTheLimit) {
  DialogState state = MakeDialogState(kConfigDialog);
  PutDialogText(state, kConfigDialog, kNumber, "12345");
  EXPECT_EQ(state.items[kNumber].text, "1234");
  PutDialogText(state, kConfigDialog, kDataFile, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(state.items[kDataFile].text, "abcdefghijklmnopqrst");
  PutDialogText(state, kConfigDialog, kDataFile, nullptr);
  EXPECT_EQ(state.items[kDataFile].text, "");
}

struct RedrawCase {
  const char* name;
  int focus;
  std::vector<uint16_t> keys;
  DialogRedraw expected;
};

class DialogRedrawTable : public ::testing::TestWithParam<RedrawCase> {};

// Only the last key's redraw request is checked; earlier keys may ask for any.
TEST_P(DialogRedrawTable, LastKeyAsksForRedraw) {
  const RedrawCase& c = GetParam();
  DialogState state = MakeDialogState(kConfigDialog);
  GiveDialogFocus(state, c.focus);
  EXPECT_EQ(RunKeys(state, c.keys).redraw, c.expected);
}

// Edits, cursor moves and toggles redraw the focused item. While the list is open only the list is
// redrawn, and closing it in any of these ways asks for everything. An ignored key asks for
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogRedrawTable,
    ::testing::Values(
        RedrawCase{"Typing", kDataFile, {'a'}, DialogRedraw::FocusedItem},
        RedrawCase{"CursorMove", kDimension, {KeyLeft}, DialogRedraw::FocusedItem},
        RedrawCase{"Toggle", kGnuplot, {KeySpace}, DialogRedraw::FocusedItem},
        RedrawCase{"ListOpens", kDimension, {KeyDown}, DialogRedraw::ChoiceList},
        RedrawCase{"ListMoves", kDimension, {KeyDown, KeyDown}, DialogRedraw::ChoiceList},
        RedrawCase{"ListChosen", kDimension, {KeyDown, KeyEnter}, DialogRedraw::Everything},
        RedrawCase{"ListClosed", kDimension, {KeyDown, KeyEsc}, DialogRedraw::Everything},
        RedrawCase{"ListClosedByF10", kDimension, {KeyDown, KeyF10}, DialogRedraw::Everything},
        RedrawCase{"Ignored", kDataFile, {KeyPgUp}, DialogRedraw::Nothing}),
    CaseName<RedrawCase>);

// A focus change reports the item that lost focus, here kDelay, so both it and the new focus
// kNumber can be redrawn.
TEST(DialogKeys, FocusChangeNamesBothItems) {
  DialogState state = MakeDialogState(kConfigDialog);
  DialogKeyOutcome outcome = HandleDialogKey(state, kConfigDialog, KeyShiftTab);
  EXPECT_EQ(outcome.redraw, DialogRedraw::FocusChange);
  EXPECT_EQ(outcome.previousFocus, kDelay);
  EXPECT_EQ(state.focus, kNumber);
}

}  // namespace
