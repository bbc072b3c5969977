// DialogRun on the real kit: the headless service reads its key script from
// standard input, here a pipe filled by each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/platform/dialog/sample_dialog.h"
#include "platform/dialog/dialog.h"
#include "platform/base/framebuffer.h"
#include "platform/display/screen_session.h"
#include "platform/kit/screen_kit.h"

namespace {

// The kit ends the process when the key script runs out; during a run that
// means the keys did not end the dialog, which must fail, not pass quietly.
bool runInProgress = false;
// Registered with atexit. _exit skips the other exit handlers and output flushing, so status 3 is
// what the test runner sees.
void FailWhenScriptRanOut() {
  if (!runInProgress) return;
  std::fputs("the key script ran out before the dialog ended\n", stderr);
  _exit(3);
}

class DialogRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static local registers the handler once for the whole process, however many tests run
    // SetUp.
    static bool registered = std::atexit(FailWhenScriptRanOut) == 0;
    ASSERT_TRUE(registered);
    // Each test replaces stdin with a pipe, so the original is kept here and put back in TearDown.
    savedStdin_ = dup(STDIN_FILENO);
    setenv("CGAGRAPH", "headless", 1);
    for (const char* name : {"PAL_SNAPSHOT", "PAL_COM1", "PAL_BATTERY"}) unsetenv(name);
  }
  void TearDown() override {
    DialogClose(dialog_);
    ScreenClose(1);
    dup2(savedStdin_, STDIN_FILENO);
    close(savedStdin_);
  }

  // The screen opened on the script, the settings dialog shown with presets.
  void ShowWithKeys(const std::string& script) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The whole script is written before anything reads, so it must fit in the pipe's buffer.
    // Closing the write end lets the reader see end of file after the last key.
    ASSERT_EQ(write(fds[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    close(fds[1]);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    ASSERT_EQ(ScreenOpen(1), 1);
    DialogCreate(dialog_, SampleDialog);
    DialogShow(dialog_, 45, 10, "Config");
    DialogSetValue(dialog_, NumberItem, "10");
    DialogSetValue(dialog_, DelayItem, "5");
    DialogSetValue(dialog_, FileItem, "temp.dat");
    // Taken after the presets are drawn, as the reference for ScreenAsShown.
    shown_ = TheFramebuffer();
  }
  int Run() {
    // The flag is set only around DialogRun, so running out of script elsewhere, for example while
    // a test ends, exits normally.
    runInProgress = true;
    int result = DialogRun(dialog_);
    runInProgress = false;
    return result;
  }
  std::string Text(int item) const {
    // Twenty characters, the longest text here, plus the terminator.
    char text[21];
    DialogGetText(dialog_, item, text, sizeof text);
    return text;
  }
  bool ScreenAsShown() const {
    return std::memcmp(&shown_, &TheFramebuffer(), sizeof shown_) == 0;
  }

  Dialog dialog_;
  Framebuffer shown_;
  int savedStdin_ = -1;
};

struct RunCase {
  const char* name;
  const char* script;
  int result;
  const char* delayText;
  const char* fileText;
  const char* dimensionText;
};

class DialogRunTable : public DialogRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DialogRunTable, KeysEndTheRunWithItsResult) {
  const RunCase& c = GetParam();
  ShowWithKeys(c.script);
  EXPECT_EQ(Run(), c.result);
  EXPECT_EQ(Text(DelayItem), c.delayText);
  EXPECT_EQ(Text(FileItem), c.fileText);
  EXPECT_EQ(Text(DimensionItem), c.dimensionText);
}

std::string RunCaseName(const ::testing::TestParamInfo<RunCase>& param) {
  return param.param.name;
}

// Presets leave the cursor behind the text, so "type 12" gives "512". Six Enters step from
// DelayItem through FileItem, DimensionItem, GnuplotItem and ShowTimeItem onto OK, result 6. Up,
// Up goes to CancelButton, result 7. After Home, only 12 of the 16 typed characters fit before
// "temp.dat" under the 20-character limit.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DialogRunTable,
    ::testing::Values(
        RunCase{"F10WhileTyping", "type 12\nF10\n", -1, "512", "temp.dat", "\xF8" "C"},
        RunCase{"F9", "F9\n", -2, "5", "temp.dat", "\xF8" "C"},
        RunCase{"EscUntouched", "Esc\n", -2, "5", "temp.dat", "\xF8" "C"},
        RunCase{"EscRestoresThenCancels", "type 0\nEsc\nEsc\n", -2, "5", "temp.dat", "\xF8" "C"},
        RunCase{"EnterMovesOnThenOk", "Enter\nEnter\nEnter\nEnter\nEnter\nEnter\n", 6, "5", "temp.dat", "\xF8" "C"},
        RunCase{"SpaceOnOkBackwards", "Shift-Tab\nShift-Tab\nShift-Tab\nSpace\n", 6, "5", "temp.dat", "\xF8" "C"},
        RunCase{"EnterOnCancel", "Up\nUp\nEnter\n", 7, "5", "temp.dat", "\xF8" "C"},
        RunCase{"EditAndChoose", "Backspace\ntype 30\nTab\nEnd\nBackspace\nBackspace\nBackspace\ntype csv\nTab\nDown\nDown\nEnter\nF10\n", -1, "30", "temp.csv", "K"},
        RunCase{"DataFileTakesNo21st", "Tab\nHome\ntype 0123456789abcdef\nF10\n", -1, "5", "0123456789abtemp.dat", "\xF8" "C"}),
    RunCaseName);

TEST_F(DialogRunTest, ListOpenedAndClosedLeavesTheScreenAsShown) {
  // The list is opened, moved and closed with Esc, and focus is returned to DelayItem before F10,
  // so the screen must match the one first shown.
  ShowWithKeys("Tab\nTab\nDown\nDown\nEsc\nShift-Tab\nShift-Tab\nF10\n");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(ScreenAsShown());
}

TEST_F(DialogRunTest, TypedAndRubbedOutLeavesTheScreenAsShown) {
  // "9" is typed and rubbed out and Ins is pressed twice, so the text, cursor and mode end as they
  // began.
  ShowWithKeys("type 9\nLeft\nRight\nBackspace\nIns\nIns\nF10\n");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(ScreenAsShown());
}

TEST_F(DialogRunTest, ChoiceIsDrawnInTheField) {
  ShowWithKeys("Tab\nTab\nDown\nDown\nDown\nEnter\nShift-Tab\nShift-Tab\nF10\n");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Text(DimensionItem), "\xF8" "F");
  EXPECT_FALSE(ScreenAsShown());
  // With the focus back on item 1, only the option list's field differs.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      // The option list's field: 50 pixels wide from x 338, over its 14 rows starting at y 84.
      bool field = x >= 338 && x <= 387 && y >= 84 && y <= 97;
      if (!field && PixelIsInk(shown_, x, y) != PixelIsInk(TheFramebuffer(), x, y)) {
        ADD_FAILURE() << "changed outside the field at " << x << "," << y;
        return;
      }
    }
}

}  // namespace
