// The dialog's key handling, checked as pure logic on the settings dialog's
// description: (focus, text, keys) -> (focus, text, cursor, result).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/dialog/sample_dialog.h"
#include "platform/dialog/private/dialog_keys.h"
#include "platform/display/keys.h"

namespace {

// Stands in for expectedResult when the last key did not end the run; the table test maps any
// non-ending outcome to it, so it must differ from every result an ending key is expected to give.
constexpr int kGoesOn = 100;  // expected: no key ended the run
// Only the cursor check uses it: the table test compares the cursor only when the expectation
// differs from this value, so a cursor of -100 could never be asserted.
constexpr int kAny = -100;    // expected: not checked

// Each byte becomes a key with a zero high byte, for example "12" gives {0x31, 0x32}. Going
// through unsigned char keeps bytes above 0x7F as 0x80..0xFF instead of sign-extending them.
std::vector<uint16_t> Typed(const std::string& text) {
  std::vector<uint16_t> keys;
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}

// Takes a by value, appends b to that copy and returns it, so key lists such as typed text
// followed by Esc can be built inside one table row.
std::vector<uint16_t> Join(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One table row: the start focus, an optional preset, the keys and what they should leave.
// expectedText is read from the start focus item even when focus has moved.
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

// gtest finds this by argument-dependent lookup and prints a failing parameter by its name instead
// of as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Runs the keys; only the last may end the run.
DialogKeyOutcome RunKeys(DialogState& state, const std::vector<uint16_t>& keys) {
  // A default outcome is what an empty key list would return.
  DialogKeyOutcome outcome;
  for (size_t i = 0; i < keys.size(); ++i) {
    outcome = HandleDialogKey(state, SampleDialog, keys[i]);
    // Every key but the last must leave ends false. The loop keeps going after such a failure, so
    // the later expectations still see the state after all the keys.
    if (i + 1 < keys.size()) {
      EXPECT_FALSE(outcome.ends) << "key " << i << " ended the run";
    }
  }
  return outcome;
}

// gtest takes each instance's name from the case's name field, so names must be unique within a
// suite and use only letters, digits and underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

class DialogKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeyTable, KeysGiveStateAndResult) {
  const KeyCase& c = GetParam();
  DialogState state = MakeDialogState(SampleDialog);
  // Focus is given before the preset, so the preset lands on the focused field and becomes the
  // text Esc restores, as PresetOnFocusedFieldIsWhatEscRestores shows for the focus the dialog is
  // made with.
  GiveDialogFocus(state, c.focus);
  if (c.text != nullptr) PutDialogText(state, SampleDialog, c.focus, c.text);

  DialogKeyOutcome outcome = RunKeys(state, c.keys);

  // result means something only when ends is set, so a run that goes on is compared as kGoesOn.
  EXPECT_EQ(outcome.ends ? outcome.result : kGoesOn, c.expectedResult);
  EXPECT_EQ(state.focus, c.expectedFocus);
  if (c.expectedText != nullptr) {
    // This checks the start item, not the final focus: EnterInFieldMovesOn expects DelayItem still
    // to hold "12" after focus has gone on to FileItem.
    EXPECT_EQ(state.items[c.focus].text, c.expectedText);
  }
  if (c.expectedCursor != kAny) {
    EXPECT_EQ(state.cursor, c.expectedCursor);
  }
}

// Twenty characters is the file field's limit, as TwentyTaken and PresetIsCutToTheLimit show.
const std::string k20 = "abcdefghijklmnopqrst";

// These cases give the focus order NumberItem, DelayItem, FileItem, DimensionItem, GnuplotItem,
// ShowTimeItem, OkButton, CancelButton, wrapping at both ends. Tab, Down, Right on non-fields, and
// Enter outside buttons move forward; Shift-Tab, Up and Left move back. Eight Tabs from DelayItem
// come back to it, which matches these eight items.
INSTANTIATE_TEST_SUITE_P(
    FocusMoves, DialogKeyTable,
    ::testing::Values(
        KeyCase{"TabToNext", DelayItem, nullptr, {KeyTab}, kGoesOn, FileItem, nullptr, kAny},
        KeyCase{"DownToNext", NumberItem, nullptr, {KeyDown}, kGoesOn, DelayItem, nullptr, kAny},
        KeyCase{"RightOnCheckBox", GnuplotItem, nullptr, {KeyRight}, kGoesOn, ShowTimeItem, nullptr, kAny},
        KeyCase{"EnterInFieldMovesOn", DelayItem, "12", {KeyEnter}, kGoesOn, FileItem, "12", kAny},
        KeyCase{"EnterOnCheckBox", ShowTimeItem, nullptr, {KeyEnter}, kGoesOn, OkButton, nullptr, kAny},
        KeyCase{"TabWrapsLastToFirst", CancelButton, nullptr, {KeyTab}, kGoesOn, NumberItem, nullptr, kAny},
        KeyCase{"ShiftTabWrapsFirstToLast", NumberItem, nullptr, {KeyShiftTab}, kGoesOn, CancelButton, nullptr, kAny},
        KeyCase{"UpWrapsFirstToLast", NumberItem, nullptr, {KeyUp}, kGoesOn, CancelButton, nullptr, kAny},
        KeyCase{"UpOnOptionListMovesBack", DimensionItem, nullptr, {KeyUp}, kGoesOn, FileItem, nullptr, kAny},
        KeyCase{"LeftOnButton", OkButton, nullptr, {KeyLeft}, kGoesOn, ShowTimeItem, nullptr, kAny},
        KeyCase{"RightOnLastButtonWraps", CancelButton, nullptr, {KeyRight}, kGoesOn, NumberItem, nullptr, kAny},
        KeyCase{"AllRoundWithTab", DelayItem, nullptr, std::vector<uint16_t>(8, KeyTab), kGoesOn, DelayItem, nullptr, kAny}),
    CaseName<KeyCase>);

INSTANTIATE_TEST_SUITE_P(
    FieldKeepsItsKeys, DialogKeyTable,
    ::testing::Values(
        KeyCase{"LeftMovesCursor", FileItem, "abc", {KeyLeft}, kGoesOn, FileItem, "abc", 2},
        KeyCase{"LeftAtStartStays", FileItem, "", {KeyLeft}, kGoesOn, FileItem, "", 0},
        KeyCase{"RightAtEndStays", FileItem, "abc", {KeyRight}, kGoesOn, FileItem, "abc", 3},
        KeyCase{"LeftThenRight", FileItem, "abc", {KeyLeft, KeyLeft, KeyRight}, kGoesOn, FileItem, "abc", 2},
        KeyCase{"OptionListKeepsRight", DimensionItem, "K", {KeyRight}, kGoesOn, DimensionItem, "K", 1},
        KeyCase{"SpaceTypesInField", FileItem, "a", {KeySpace}, kGoesOn, FileItem, "a ", 2}),
    CaseName<KeyCase>);

// The choices appear in the order "\xF8" "C", "K", "\xF8" "F". The first Down opens the list on
// the choice that matches the text, or on the first when none matches; later Downs and Ups move
// and stop at the ends. Enter or Space take the choice and put the cursor after it, Esc closes
// without choosing, and Tab and typing are ignored while the list is open. F10 and F9 still end
// the run, and F10 keeps the text that was there before the list opened. TypedLowerCase shows that
// the field also accepts free typing.
INSTANTIATE_TEST_SUITE_P(
    OptionListChoices, DialogKeyTable,
    ::testing::Values(
        KeyCase{"DownOpensAndEnterKeeps", DimensionItem, nullptr, {KeyDown, KeyEnter}, kGoesOn, DimensionItem, "\xF8" "C", 2},
        KeyCase{"ChooseSecond", DimensionItem, nullptr, {KeyDown, KeyDown, KeyEnter}, kGoesOn, DimensionItem, "K", 1},
        KeyCase{"ChooseThirdWithSpace", DimensionItem, nullptr, {KeyDown, KeyDown, KeyDown, KeySpace}, kGoesOn, DimensionItem, "\xF8" "F", 2},
        KeyCase{"DownStopsAtLast", DimensionItem, nullptr, {KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter}, kGoesOn, DimensionItem, "\xF8" "F", kAny},
        KeyCase{"OpensOnCurrentText", DimensionItem, "K", {KeyDown, KeyUp, KeyEnter}, kGoesOn, DimensionItem, "\xF8" "C", kAny},
        KeyCase{"UpStopsAtFirst", DimensionItem, "K", {KeyDown, KeyUp, KeyUp, KeyEnter}, kGoesOn, DimensionItem, "\xF8" "C", kAny},
        KeyCase{"UnknownTextOpensOnFirst", DimensionItem, "xy", {KeyDown, KeyDown, KeyEnter}, kGoesOn, DimensionItem, "K", kAny},
        KeyCase{"EscClosesWithoutChoosing", DimensionItem, nullptr, {KeyDown, KeyDown, KeyEsc}, kGoesOn, DimensionItem, "\xF8" "C", kAny},
        KeyCase{"TabIgnoredWhileOpen", DimensionItem, nullptr, {KeyDown, KeyTab, KeyEnter}, kGoesOn, DimensionItem, "\xF8" "C", kAny},
        KeyCase{"TypingIgnoredWhileOpen", DimensionItem, nullptr, {KeyDown, 'x', KeyEnter}, kGoesOn, DimensionItem, "\xF8" "C", kAny},
        KeyCase{"F10WhileOpen", DimensionItem, nullptr, {KeyDown, KeyDown, KeyF10}, DialogAccepted, DimensionItem, "\xF8" "C", kAny},
        KeyCase{"F9WhileOpen", DimensionItem, nullptr, {KeyDown, KeyF9}, DialogCancelled, DimensionItem, nullptr, kAny},
        KeyCase{"TypedLowerCase", DimensionItem, nullptr, {KeyBackspace, 'c'}, kGoesOn, DimensionItem, "\xF8" "c", 2}),
    CaseName<KeyCase>);

// The limits are 20 characters for the file field and 4 for the number field. Inserting at the
// limit is refused, but overwriting at the limit is allowed. Ins toggles overwrite, and
// overwriting at the end appends. The low byte of a key is its character: 0x1E61 types 0x61, and
// 0xFF is still accepted.
INSTANTIATE_TEST_SUITE_P(
    TypingAndEditing, DialogKeyTable,
    ::testing::Values(
        KeyCase{"TwentyTaken", FileItem, nullptr, Typed(k20), kGoesOn, FileItem, k20.c_str(), 20},
        KeyCase{"NoTwentyFirst", FileItem, nullptr, Typed(k20 + "u"), kGoesOn, FileItem, k20.c_str(), 20},
        KeyCase{"NumberLimitFour", NumberItem, nullptr, Typed("12345"), kGoesOn, NumberItem, "1234", 4},
        KeyCase{"InsertAtLimitRefused", NumberItem, "1234", {KeyHome, '9'}, kGoesOn, NumberItem, "1234", 0},
        KeyCase{"InsertInMiddle", DelayItem, "15", {KeyLeft, '2'}, kGoesOn, DelayItem, "125", 2},
        KeyCase{"OverwriteAfterIns", FileItem, "abc", {KeyHome, KeyIns, 'x', 'y'}, kGoesOn, FileItem, "xyc", 2},
        KeyCase{"OverwriteAtEndAppends", FileItem, "ab", {KeyIns, 'c'}, kGoesOn, FileItem, "abc", 3},
        KeyCase{"OverwriteAtLimit", NumberItem, "1234", {KeyHome, KeyIns, '9'}, kGoesOn, NumberItem, "9234", 1},
        KeyCase{"InsTwiceInsertsAgain", FileItem, "abc", {KeyHome, KeyIns, KeyIns, 'x'}, kGoesOn, FileItem, "xabc", 1},
        KeyCase{"HomeDel", FileItem, "abcd", {KeyHome, KeyDel}, kGoesOn, FileItem, "bcd", 0},
        KeyCase{"DelAtEndNothing", FileItem, "abcd", {KeyDel}, kGoesOn, FileItem, "abcd", 4},
        KeyCase{"Backspace", FileItem, "abcd", {KeyLeft, KeyBackspace}, kGoesOn, FileItem, "abd", 2},
        KeyCase{"BackspaceAtStartNothing", FileItem, "abcd", {KeyHome, KeyBackspace}, kGoesOn, FileItem, "abcd", 0},
        KeyCase{"EndAfterHome", FileItem, "abcd", {KeyHome, KeyEnd}, kGoesOn, FileItem, "abcd", 4},
        KeyCase{"CharacterWithScanCode", FileItem, "", {0x1E61, 0x00F8}, kGoesOn, FileItem, "a\xF8", 2},
        KeyCase{"HighestCharacter", FileItem, "", {0x00FF}, kGoesOn, FileItem, "\xFF", 1}),
    CaseName<KeyCase>);

// The first Esc after a change restores the text the field had when it last got focus, with the
// cursor at its end, and the run goes on. An Esc with nothing to restore cancels. In
// RestoresTextOfLatestFocus, "ab" is typed, Tab leaves and Shift-Tab returns, "c" is typed, and
// Esc restores "ab", so the restore point is taken on each focus gain. PgUp does not count as a
// change, a list choice does, and a check box toggle is not undone.
INSTANTIATE_TEST_SUITE_P(
    EscRestoresThenCancels, DialogKeyTable,
    ::testing::Values(
        KeyCase{"UntouchedFieldCancels", DelayItem, "10", {KeyEsc}, DialogCancelled, DelayItem, "10", kAny},
        KeyCase{"TypedFieldRestores", DelayItem, "10", Join(Typed("5"), {KeyEsc}), kGoesOn, DelayItem, "10", 2},
        KeyCase{"SecondEscCancels", DelayItem, "10", Join(Typed("5"), {KeyEsc, KeyEsc}), DialogCancelled, DelayItem, "10", kAny},
        KeyCase{"EditedThenRestored", FileItem, "x.dat", {KeyHome, KeyDel, KeyDel, KeyEsc}, kGoesOn, FileItem, "x.dat", 5},
        KeyCase{"RestoresTextOfLatestFocus", FileItem, "", Join(Join(Typed("ab"), {KeyTab, KeyShiftTab}), Join(Typed("c"), {KeyEsc})), kGoesOn, FileItem, "ab", 2},
        KeyCase{"IgnoredKeyIsNotTaken", DelayItem, "10", {KeyPgUp, KeyEsc}, DialogCancelled, DelayItem, "10", kAny},
        KeyCase{"OptionListChoiceRestored", DimensionItem, nullptr, {KeyDown, KeyDown, KeyEnter, KeyEsc}, kGoesOn, DimensionItem, "\xF8" "C", kAny},
        KeyCase{"OnCheckBoxCancels", GnuplotItem, nullptr, {KeySpace, KeyEsc}, DialogCancelled, GnuplotItem, nullptr, kAny},
        KeyCase{"OnButtonCancels", OkButton, nullptr, {KeyEsc}, DialogCancelled, OkButton, nullptr, kAny}),
    CaseName<KeyCase>);

// F10 accepts from any item, even CancelButton. F9 cancels but keeps the typed text. Enter or
// Space on a button end the run with that button's item as the result.
INSTANTIATE_TEST_SUITE_P(
    EndingKeys, DialogKeyTable,
    ::testing::Values(
        KeyCase{"F10InFieldBeingTyped", DelayItem, "", Join(Typed("12"), {KeyF10}), DialogAccepted, DelayItem, "12", kAny},
        KeyCase{"F10OnButton", CancelButton, nullptr, {KeyF10}, DialogAccepted, CancelButton, nullptr, kAny},
        KeyCase{"F9InField", FileItem, "ab", Join(Typed("c"), {KeyF9}), DialogCancelled, FileItem, "abc", kAny},
        KeyCase{"F9OnCheckBox", GnuplotItem, nullptr, {KeyF9}, DialogCancelled, GnuplotItem, nullptr, kAny},
        KeyCase{"EnterOnOk", OkButton, nullptr, {KeyEnter}, OkButton, OkButton, nullptr, kAny},
        KeyCase{"SpaceOnOk", OkButton, nullptr, {KeySpace}, OkButton, OkButton, nullptr, kAny},
        KeyCase{"EnterOnCancel", CancelButton, nullptr, {KeyEnter}, CancelButton, CancelButton, nullptr, kAny},
        KeyCase{"SpaceOnCancel", CancelButton, nullptr, {KeySpace}, CancelButton, CancelButton, nullptr, kAny},
        KeyCase{"TabThenEnterOnOk", ShowTimeItem, nullptr, {KeyTab, KeyEnter}, OkButton, OkButton, nullptr, kAny}),
    CaseName<KeyCase>);

// Keys with a zero low byte, and control codes below 0x20, type nothing. Characters and editing
// keys change nothing on check boxes or buttons. The field cursor stays at the preset's end, 2.
INSTANTIATE_TEST_SUITE_P(
    IgnoredKeys, DialogKeyTable,
    ::testing::Values(
        KeyCase{"PgUpInField", FileItem, "ab", {KeyPgUp}, kGoesOn, FileItem, "ab", 2},
        KeyCase{"PgDnOnButton", OkButton, nullptr, {KeyPgDn}, kGoesOn, OkButton, nullptr, kAny},
        KeyCase{"OtherFunctionKeys", FileItem, "ab", {KeyF1, KeyF3, KeyF7, KeyShiftF1, KeyCtrlF1, KeyAltF1}, kGoesOn, FileItem, "ab", 2},
        KeyCase{"LowByteZeroIsNoCharacter", FileItem, "ab", {0x1E00, 0x2000}, kGoesOn, FileItem, "ab", 2},
        KeyCase{"ControlCodesNotTyped", FileItem, "ab", {0x0001, 0x1C0A, 0x001F}, kGoesOn, FileItem, "ab", 2},
        KeyCase{"CharacterOnCheckBox", GnuplotItem, nullptr, {'x'}, kGoesOn, GnuplotItem, nullptr, kAny},
        KeyCase{"CharacterOnButton", OkButton, nullptr, {'x'}, kGoesOn, OkButton, nullptr, kAny},
        KeyCase{"HomeOnButton", OkButton, nullptr, {KeyHome, KeyEnd, KeyIns, KeyDel, KeyBackspace}, kGoesOn, OkButton, nullptr, kAny}),
    CaseName<KeyCase>);

// GnuplotItem starts checked. Space flips only the focused box and leaves the focus where it is.
TEST(DialogKeys, SpaceTogglesCheckBox) {
  DialogState state = MakeDialogState(SampleDialog);
  GiveDialogFocus(state, GnuplotItem);
  ASSERT_EQ(state.items[GnuplotItem].check, 1);
  HandleDialogKey(state, SampleDialog, KeySpace);
  EXPECT_EQ(state.items[GnuplotItem].check, 0);
  HandleDialogKey(state, SampleDialog, KeySpace);
  EXPECT_EQ(state.items[GnuplotItem].check, 1);
  EXPECT_EQ(state.items[ShowTimeItem].check, 0);
  EXPECT_EQ(state.focus, GnuplotItem);
}

// The made focus is DelayItem, not NumberItem, which comes first in Tab order.
TEST(DialogKeys, MadeWithInitialContentsAndFirstFocus) {
  DialogState state = MakeDialogState(SampleDialog);
  EXPECT_EQ(state.focus, DelayItem);
  EXPECT_EQ(state.items[DimensionItem].text, "\xF8" "C");
  EXPECT_EQ(state.items[NumberItem].text, "");
  EXPECT_EQ(state.items[GnuplotItem].check, 1);
  EXPECT_EQ(state.items[ShowTimeItem].check, 0);
}

TEST(DialogKeys, PresetOnFocusedFieldIsWhatEscRestores) {
  DialogState state = MakeDialogState(SampleDialog);
  // No GiveDialogFocus is called, so the preset goes to the made focus. The cursor ends behind it,
  // which is why "7" is appended.
  PutDialogText(state, SampleDialog, DelayItem, "30");
  for (uint16_t key : Typed("7")) HandleDialogKey(state, SampleDialog, key);
  ASSERT_EQ(state.items[DelayItem].text, "307");
  HandleDialogKey(state, SampleDialog, KeyEsc);
  EXPECT_EQ(state.items[DelayItem].text, "30");
}

// Presets are cut to the item's limit, 4 and 20, and nullptr gives empty text.
TEST(DialogKeys, PresetIsCutToTheLimit) {
  DialogState state = MakeDialogState(SampleDialog);
  PutDialogText(state, SampleDialog, NumberItem, "12345");
  EXPECT_EQ(state.items[NumberItem].text, "1234");
  PutDialogText(state, SampleDialog, FileItem, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(state.items[FileItem].text, "abcdefghijklmnopqrst");
  PutDialogText(state, SampleDialog, FileItem, nullptr);
  EXPECT_EQ(state.items[FileItem].text, "");
}

struct RedrawCase {
  const char* name;
  int focus;
  std::vector<uint16_t> keys;
  DialogRedraw expected;
};

class DialogRedrawTable : public ::testing::TestWithParam<RedrawCase> {};

// RunKeys returns the last outcome only, so just the last key's redraw request is compared.
TEST_P(DialogRedrawTable, LastKeyAsksForRedraw) {
  const RedrawCase& c = GetParam();
  DialogState state = MakeDialogState(SampleDialog);
  GiveDialogFocus(state, c.focus);
  EXPECT_EQ(RunKeys(state, c.keys).redraw, c.expected);
}

// Edits, cursor moves and toggles redraw the focused item. Opening the list and moving in it
// redraw only the list. Closing it by any key redraws everything, and ignored keys redraw nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogRedrawTable,
    ::testing::Values(
        RedrawCase{"Typing", FileItem, {'a'}, DialogRedraw::FocusedItem},
        RedrawCase{"CursorMove", DimensionItem, {KeyLeft}, DialogRedraw::FocusedItem},
        RedrawCase{"Toggle", GnuplotItem, {KeySpace}, DialogRedraw::FocusedItem},
        RedrawCase{"ListOpens", DimensionItem, {KeyDown}, DialogRedraw::ChoiceList},
        RedrawCase{"ListMoves", DimensionItem, {KeyDown, KeyDown}, DialogRedraw::ChoiceList},
        RedrawCase{"ListChosen", DimensionItem, {KeyDown, KeyEnter}, DialogRedraw::Everything},
        RedrawCase{"ListClosed", DimensionItem, {KeyDown, KeyEsc}, DialogRedraw::Everything},
        RedrawCase{"ListClosedByF10", DimensionItem, {KeyDown, KeyF10}, DialogRedraw::Everything},
        RedrawCase{"Ignored", FileItem, {KeyPgUp}, DialogRedraw::Nothing}),
    CaseName<RedrawCase>);

TEST(DialogKeys, FocusChangeNamesBothItems) {
  DialogState state = MakeDialogState(SampleDialog);
  // Shift-Tab from the made focus DelayItem goes to NumberItem, and the outcome carries the old
  // focus so both items can be redrawn.
  DialogKeyOutcome outcome = HandleDialogKey(state, SampleDialog, KeyShiftTab);
  EXPECT_EQ(outcome.redraw, DialogRedraw::FocusChange);
  EXPECT_EQ(outcome.previousFocus, DelayItem);
  EXPECT_EQ(state.focus, NumberItem);
}

}  // namespace
