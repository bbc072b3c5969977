// The dialog on the real framebuffer: the settings dialog's window, its
// labels, fields, check boxes and buttons where they belong, redrawing after
// presets, the list of choices, and the screen beneath given back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/dialog/sample_dialog.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/private/dialog_drawing.h"
#include "platform/base/framebuffer.h"
#include "platform/kit/screen_kit.h"
#include "tests/support/screen_fixture.h"

namespace {

constexpr int kClientX1 = 47, kClientY1 = 22, kClientX2 = 581, kClientY2 = 178;
constexpr int kFieldLeft = 47 + 291;

class DialogScreen : public BlankScreen {
 protected:
  void TearDown() override { DialogClose(dialog_); }

  // The text as the kit draws it alone on a blank screen, compared cell by
  // cell with the screen as it stands; inverted: background-coloured on ink.
  // The last column is left out: a cursor bar may stand there.
  static void ExpectTextAt(int x, int y, const char* text, bool inverted = false) {
    Framebuffer shown = TheFramebuffer();
    TheFramebuffer() = Framebuffer{};
    UseFont(FontMedium);
    SetInk(1);
    DrawTextAt(x, y, text);
    Framebuffer alone = TheFramebuffer();
    TheFramebuffer() = shown;
    int width = static_cast<int>(strlen(text)) * 10 - 1;
    for (int row = y; row < y + 11; ++row)
      for (int column = x; column < x + width; ++column)
        ASSERT_EQ(PixelIsInk(shown, column, row), PixelIsInk(alone, column, row) != inverted)
            << "\"" << text << "\" at " << column << "," << row;
  }
  void ShowConfig() {
    DialogCreate(dialog_, SampleDialog);
    DialogShow(dialog_, 45, 10, "Config");
  }

  Dialog dialog_;
};

TEST_F(DialogScreen, WindowIsTheKitsWindowAndItemsStayInTheClientArea) {
  DrawBusyScreen();
  Framebuffer before = TheFramebuffer();
  int window = WindowOpen(0x52, 45, 10, 583, 180, "Config");
  Framebuffer bare = TheFramebuffer();
  WindowClose(window);
  ShowConfig();

  EXPECT_EQ(dialog_.originX, 47);
  EXPECT_EQ(dialog_.originY, 22);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      bool client = x >= kClientX1 && x <= kClientX2 && y >= kClientY1 && y <= kClientY2;
      if (!client) {
        ASSERT_EQ(Ink(x, y), PixelIsInk(bare, x, y)) << x << "," << y;
      }
    }
  }
  // The designed pixels: frame two thick, title bar rows 10..21, the shadow.
  for (int y = 22; y <= 178; ++y) {
    ASSERT_TRUE(Ink(45, y) && Ink(46, y) && Ink(582, y) && Ink(583, y)) << y;
  }
  for (int x = 45; x <= 583; ++x) ASSERT_TRUE(Ink(x, 179) && Ink(x, 180)) << x;
  EXPECT_EQ(CountInk(45, 10, 280, 21), 236 * 12);
  EXPECT_LT(CountInk(284, 11, 343, 21), 60 * 11);
  EXPECT_EQ(CountInk(47, 22, 57, 178), 0);  // left of every item
  EXPECT_GT(CountInk(584, 14, 589, 184), 0);
  EXPECT_LT(CountInk(584, 14, 589, 184), 6 * 171);
  EXPECT_NE(std::memcmp(&before, &TheFramebuffer(), sizeof before), 0);
}

TEST_F(DialogScreen, LabelsAtTheirItemPositions) {
  ShowConfig();
  ExpectTextAt(47 + 11, 22 + 8 + 2, "number of entries in a row  ");
  ExpectTextAt(47 + 231, 22 + 26 + 2, "pause ");
  ExpectTextAt(47 + 191, 22 + 44 + 2, "file name ");
  ExpectTextAt(47 + 191, 22 + 62 + 2, "unit list ");
  ExpectTextAt(47 + 191 + 18, 22 + 81 + 2, " run the plotter ? ");
  ExpectTextAt(47 + 191 + 18, 22 + 101 + 2, " keep a raw count");
  ExpectTextAt(47 + 201 + 10, 22 + 122 + 7, "OK");      // centred in 40 x 25
  ExpectTextAt(47 + 271 + 10, 22 + 122 + 7, "Cancel");  // centred in 80 x 25
  ExpectTextAt(kFieldLeft + 2, 22 + 62 + 2, "\xF8" "C");
}

TEST_F(DialogScreen, FieldsBeginAfterTheLabelsWithTheirWidths) {
  ShowConfig();
  struct Field {
    int y, width;
  } fields[] = {{22 + 8, 60}, {22 + 26, 78}, {22 + 44, 170}, {22 + 62, 50}};
  for (const Field& field : fields) {
    int right = kFieldLeft + field.width - 1;
    for (int y = field.y; y < field.y + 14; ++y) {
      ASSERT_FALSE(Ink(kFieldLeft - 1, y)) << field.y;
      ASSERT_TRUE(Ink(kFieldLeft, y)) << field.y;
      ASSERT_TRUE(Ink(right, y)) << field.y;
    }
    EXPECT_EQ(CountInk(kFieldLeft, field.y, right, field.y), field.width);
  }
  // Nothing right of the plain fields; the drop-down mark right of the list's.
  EXPECT_EQ(CountInk(kFieldLeft + 60, 30, kFieldLeft + 80, 43), 0);
  EXPECT_EQ(CountInk(kFieldLeft + 170, 66, kFieldLeft + 190, 79), 0);
  EXPECT_GT(CountInk(kFieldLeft + 50, 84, kFieldLeft + 63, 97), 20);
}

TEST_F(DialogScreen, FocusShowsOnItemOneWithItsCursor) {
  ShowConfig();
  // Item 1's field is inverted, with the insert cursor at its start.
  EXPECT_EQ(CountInk(kFieldLeft, 48, kFieldLeft + 77, 61), 78 * 14 - 11);
  for (int y = 50; y <= 60; ++y) EXPECT_FALSE(Ink(kFieldLeft + 1, y)) << y;
  // The unfocused fields are empty frames.
  EXPECT_EQ(CountInk(kFieldLeft + 1, 31, kFieldLeft + 58, 42), 0);
  EXPECT_EQ(CountInk(kFieldLeft + 1, 67, kFieldLeft + 168, 78), 0);
}

TEST_F(DialogScreen, CheckBoxesAndButtons) {
  ShowConfig();
  int box = 47 + 191;
  EXPECT_TRUE(Ink(box, 103) && Ink(box + 14, 117));  // item 4's square
  EXPECT_TRUE(Ink(box + 7, 110));                     // checked
  EXPECT_TRUE(Ink(box, 123) && Ink(box + 14, 137));   // item 5's square
  EXPECT_EQ(CountInk(box + 1, 124, box + 13, 136), 0);  // unchecked
  // The buttons' frames.
  EXPECT_EQ(CountInk(248, 144, 287, 144), 40);
  EXPECT_EQ(CountInk(248, 144, 248, 168), 25);
  EXPECT_EQ(CountInk(318, 168, 397, 168), 80);
  EXPECT_EQ(CountInk(249, 145, 286, 150), 0);
}

TEST_F(DialogScreen, PresetsAreCutAndDrawn) {
  ShowConfig();
  DialogSetValue(dialog_, NumberItem, "12345");
  DialogSetValue(dialog_, FileItem, "temp.dat");
  DialogSetCheck(dialog_, GnuplotItem, 0);
  DialogSetCheck(dialog_, ShowTimeItem, 1);

  char text[21];
  DialogGetText(dialog_, NumberItem, text, sizeof text);
  EXPECT_STREQ(text, "1234");
  ExpectTextAt(kFieldLeft + 2, 32, "1234");
  ExpectTextAt(kFieldLeft + 2, 68, "temp.dat");
  EXPECT_FALSE(Ink(47 + 191 + 7, 110));
  EXPECT_TRUE(Ink(47 + 191 + 7, 130));
  EXPECT_EQ(DialogGetCheck(dialog_, GnuplotItem), 0);
  EXPECT_EQ(DialogGetCheck(dialog_, ShowTimeItem), 1);
}

TEST_F(DialogScreen, LongTextScrollsToKeepTheCursorInSight) {
  ShowConfig();
  // Not focused, the file name field shows the first 16 of 20 characters.
  DialogSetValue(dialog_, FileItem, "abcdefghijklmnopqrst");
  ExpectTextAt(kFieldLeft + 2, 68, "abcdefghijklmnop");
  // Focused, with the cursor behind the last character, it shows the end.
  GiveDialogFocus(dialog_.state, FileItem);
  DialogSetValue(dialog_, FileItem, "abcdefghijklmnopqrst");
  ExpectTextAt(kFieldLeft + 2, 68, "fghijklmnopqrst", true);
}

TEST_F(DialogScreen, LeavesFontMediumInkOneAndRuleReplace) {
  UseFont(FontLarge);
  SetInk(0);
  ShowConfig();
  DialogSetCheck(dialog_, GnuplotItem, 0);
  EXPECT_EQ(TheDrawingState().fontCode, FontMedium);
  EXPECT_EQ(TheDrawingState().colour, 1);
  EXPECT_EQ(TheDrawingState().rule, RuleReplace);
}

TEST_F(DialogScreen, CloseGivesBackABusyScreenBitForBit) {
  DrawBusyScreen();
  Framebuffer before = TheFramebuffer();
  ShowConfig();
  DialogSetValue(dialog_, FileItem, "x.dat");
  DialogSetCheck(dialog_, ShowTimeItem, 1);
  DialogClose(dialog_);
  EXPECT_EQ(std::memcmp(&before, &TheFramebuffer(), sizeof before), 0);
  EXPECT_EQ(dialog_.window, 0);
}

TEST_F(DialogScreen, ChoiceListHangsBelowTheFieldAndIsErased) {
  ShowConfig();
  Framebuffer shown = TheFramebuffer();
  DialogState state = dialog_.state;
  GiveDialogFocus(state, DimensionItem);
  state.listOpen = true;
  state.listChoice = 1;
  DrawDialogChoiceList(SampleDialog, state, 47, 22);

  int top = 22 + 62 + 14;
  EXPECT_TRUE(Ink(kFieldLeft, top) && Ink(kFieldLeft, top + 37));
  ExpectTextAt(kFieldLeft + 2, top + 2, "\xF8" "C");
  // The chosen row is inverted: "K" in background on ink.
  EXPECT_GT(CountInk(kFieldLeft + 1, top + 13, kFieldLeft + 60, top + 24), 12 * 50);
  ExpectTextAt(kFieldLeft + 2, top + 26, "\xF8" "F");

  EraseDialogChoiceList(SampleDialog, DimensionItem, 47, 22);
  EXPECT_EQ(CountInk(kFieldLeft, top, kFieldLeft + 63, top + 37), 0);
  for (int item = 0; item < SampleDialog.itemCount; ++item)
    DrawDialogItem(SampleDialog, dialog_.state, item, 47, 22);
  EXPECT_EQ(std::memcmp(&shown, &TheFramebuffer(), sizeof shown), 0);
}

TEST(DialogValues, ReadBackWithoutAScreen) {
  Dialog dialog;
  DialogCreate(dialog, SampleDialog);
  DialogSetValue(dialog, DelayItem, "40000");
  DialogSetValue(dialog, NumberItem, "12ab");
  DialogSetValue(dialog, GnuplotItem, "text");  // no text item: left alone
  EXPECT_EQ(DialogGetNumber(dialog, DelayItem), -25536);
  EXPECT_EQ(DialogGetNumber(dialog, NumberItem), 12);
  EXPECT_EQ(DialogGetNumber(dialog, GnuplotItem), 0);
  EXPECT_EQ(DialogGetCheck(dialog, GnuplotItem), 1);
  EXPECT_EQ(DialogGetCheck(dialog, DelayItem), 0);
  EXPECT_EQ(DialogGetCheck(dialog, 99), 0);

  char small[4] = "zzz";
  DialogGetText(dialog, DimensionItem, small, sizeof small);
  EXPECT_STREQ(small, "\xF8" "C");
  DialogSetValue(dialog, FileItem, "longname.dat");
  DialogGetText(dialog, FileItem, small, sizeof small);
  EXPECT_STREQ(small, "lon");
  DialogGetText(dialog, -1, small, sizeof small);
  EXPECT_STREQ(small, "");
  DialogSetCheck(dialog, ShowTimeItem, 2);
  EXPECT_EQ(DialogGetCheck(dialog, ShowTimeItem), 1);
  DialogClose(dialog);
}

}  // namespace
