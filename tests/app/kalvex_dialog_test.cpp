// F7 and F9 as a real process: what the settings dialog saves, and that the
// screen beneath comes back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

class KalvexDialog : public ::testing::Test {
 protected:
  WorkdirRun work;
  ProcessRun run(const std::string& script) { return work.run(KALVEX_PROGRAM, script); }
  std::string cfg() { return ReadFileBytes(work.dir.file("kalvex.cfg")); }
  void setCfg(const std::string& text) { WriteFileBytes(work.dir.file("kalvex.cfg"), text); }
  Framebuffer shot(const std::string& name) {
    Framebuffer screen{};
    EXPECT_TRUE(ReadPbmSnapshot(work.dir.file(name), screen)) << name;
    return screen;
  }
  // The value of a key line in the saved file.
  std::string saved(const std::string& key) {
    std::string text = cfg();
    // The LF before the key keeps "xNumber=" from matching "Number=", but a key on the file's very
    // first line is not found.
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "(missing)";
    // start skips the LF, the key and '=': for "\nDelay=2\r" found at 10, start is 10 + 5 + 2 =
    // 17.
    size_t start = at + key.size() + 2;
    // The value ends at the next CR. With none, find gives npos and substr takes the rest of the
    // file.
    return text.substr(start, text.find('\r', start) - start);
  }
};

// With no kalvex.cfg, F7 opens the dialog, the first F10 accepts it and the second ends kalvex.
// The file then holds the six dialog keys in their set order, each section header added before its
// first key.
TEST_F(KalvexDialog, AcceptingWithoutSettingsFileWritesTheEightLines) {
  std::remove(work.dir.file("kalvex.cfg").c_str());
  ProcessRun r = run("F7\nF10\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(cfg(),
            "[Series]\r\nNumber=0\r\nDelay=0\r\nDimension=1\r\nFilename=\r\n"
            "ExecuteGnuplot=0\r\n[Calibration]\r\nShowTime=0\r\n");
}

class KalvexDialogCancel : public KalvexDialog,
                           public ::testing::WithParamInterface<const char*> {};

// Each parameter leaves the dialog its own way after typing 7. The file must stay byte for byte,
// and the screen snapped before F7 must match the one after.
TEST_P(KalvexDialogCancel, LeavesFileAndScreenAsTheyWere) {
  std::string before = cfg();
  ProcessRun r = run(std::string("F3\nsnap before.pbm\nF7\ntype 7\n") + GetParam() +
                     "snap after.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(cfg(), before);
  EXPECT_TRUE(SameScreen(shot("before.pbm"), shot("after.pbm")));
}

// Four ways out without saving: F9, Esc twice, Up twice then Enter, and Shift-Tab twice then
// Space.
INSTANTIATE_TEST_SUITE_P(Ways, KalvexDialogCancel,
                         ::testing::Values("F9\n", "Esc\nEsc\n", "Up\nUp\nEnter\n",
                                           "Shift-Tab\nShift-Tab\nSpace\n"));

struct EditCase {
  const char* name;
  const char* settingsChange;  // "Key=value" put into kalvex.cfg first, or ""
  const char* keys;            // between F7 and the accepting F10
  const char* key;
  const char* expected;
};

class KalvexDialogEdit : public KalvexDialog, public ::testing::WithParamInterface<EditCase> {};

TEST_P(KalvexDialogEdit, SavesWhatTheDialogReads) {
  // settingsChange is split at its first '=' and put into kalvex.cfg before kalvex starts.
  std::string change = GetParam().settingsChange;
  if (!change.empty()) {
    size_t eq = change.find('=');
    work.setSetting(change.substr(0, eq), change.substr(eq + 1));
  }
  // The first F10 accepts the dialog and the second ends kalvex, so the saved file is read after
  // the process has exited.
  ProcessRun r = run(std::string("F7\n") + GetParam().keys + "F10\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(saved(GetParam().key), GetParam().expected);
}

// Worked expectations: 40000 does not fit 16 bits and wraps to 40000 - 65536 = -25536; "12abc"
// keeps 12 and "abc" gives 0; Number keeps four characters and Filename twenty; ExecuteGnuplot=2
// shows checked and saves 1; Esc puts back the field's Delay of 2 from before typing.
INSTANTIATE_TEST_SUITE_P(
    Cases, KalvexDialogEdit,
    ::testing::Values(
        EditCase{"EscRestoresTypedField", "", "type 9\nEsc\n", "Delay", "2"},
        EditCase{"EnterMovesOn", "", "Enter\ntype x\n", "Filename", "temperat.datx"},
        EditCase{"NumberCutToFourCharacters", "Number=12345", "", "Number", "1234"},
        EditCase{"DelayCutTo16Bits", "", "Backspace\ntype 40000\n", "Delay", "-25536"},
        EditCase{"TrailingLettersIgnored", "", "Up\nBackspace\ntype 12abc\n", "Number", "12"},
        EditCase{"LettersAloneGiveZero", "", "Up\nBackspace\ntype abc\n", "Number", "0"},
        EditCase{"LowerCaseDimensionKeepsIt", "Dimension=3",
                 "Tab\nTab\nBackspace\nBackspace\ntype \xC2\xB0" "c\n", "Dimension", "3"},
        EditCase{"ChosenDimension", "", "Tab\nTab\nDown\nDown\nEnter\n", "Dimension", "2"},
        EditCase{"GnuplotTwoShowsChecked", "ExecuteGnuplot=2", "", "ExecuteGnuplot", "1"},
        EditCase{"CheckBoxToggled", "", "Tab\nTab\nTab\nSpace\n", "ExecuteGnuplot", "0"},
        EditCase{"CalibrationModeOn", "", "Tab\nTab\nTab\nTab\nSpace\n", "ShowTime", "1"},
        EditCase{"TwentyCharacterNameWhole", "",
                 "Tab\nBackspace\nBackspace\nBackspace\nBackspace\nBackspace\nBackspace\n"
                 "Backspace\nBackspace\nBackspace\nBackspace\nBackspace\nBackspace\n"
                 "type abcdefghijklmnopqrstuvwxyz\n",
                 "Filename", "abcdefghijklmnopqrst"},
        EditCase{"LongerNameCut", "Filename=0123456789abcdefghijklmno", "", "Filename",
                 "0123456789abcdefghij"}),
    [](const ::testing::TestParamInfo<EditCase>& c) { return std::string(c.param.name); });

// Only the dialog's keys change. The comment, [Physics], [Garden] and the blank line stay, m loses
// its blanks and quotes, and "Number=4 ; four" is written as "Number=4". The missing Series keys
// go after Filename, the section's last key line, and [Calibration] is appended.
TEST_F(KalvexDialog, SaveKeepsTheUsersOtherLines) {
  setCfg("; my thermometer\r\n[Physics]\r\n  m = '3181.543'\r\nb=-2.335759\r\n\r\n"
         "[Garden]\r\nprobe=2\r\n[Series]\r\nNumber=4 ; four\r\nWriteToFile=1\r\n"
         "; the file\r\nFilename='a b.dat'\r\n");
  ProcessRun r = run("F7\nF10\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(cfg(),
            "; my thermometer\r\n[Physics]\r\nm=3181.543\r\nb=-2.335759\r\n\r\n"
            "[Garden]\r\nprobe=2\r\n[Series]\r\nNumber=4\r\nWriteToFile=1\r\n"
            "; the file\r\nFilename=a b.dat\r\nDelay=0\r\nDimension=1\r\n"
            "ExecuteGnuplot=0\r\n[Calibration]\r\nShowTime=0\r\n");
}

TEST_F(KalvexDialog, AcceptedSettingsTakeEffect) {
  // The values accepted in the dialog are used at once by the F4 that follows, which writes a
  // single reading.
  ProcessRun r = run("F7\nUp\nBackspace\ntype 1\nTab\nBackspace\ntype 0\nF10\nF4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "1 20.0 \r\n");
}

TEST_F(KalvexDialog, FailedSaveIsShownAndNothingIsLost) {
  std::remove(work.dir.file("kalvex.cfg").c_str());
  // A folder standing where kalvex.cfg should be makes the save fail. The message must show on
  // screen, and kalvex must still end with status 0.
  mkdir(work.dir.file("kalvex.cfg").c_str(), 0755);
  ProcessRun r = run("F7\nF10\nsnap failed.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(AreaShowsText(shot("failed.pbm"), 50, 170, FontMedium, "settings not saved"));
}

TEST_F(KalvexDialog, DialogWindowSitsAtItsPlace) {
  // Pixel checks of the dialog window: the bar runs from x 45 to 583 from row 10, the sides are
  // two pixels wide and the bottom edge is at rows 179 to 180.
  ProcessRun r = run("F7\nsnap dialog.pbm\nF9\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s = shot("dialog.pbm");
  EXPECT_TRUE(AreaIs(s, 45, 10, 583, 21, true) == false);  // the title is in the bar
  EXPECT_TRUE(AreaIs(s, 45, 10, 583, 10, true));           // bar's top row
  EXPECT_TRUE(AreaIs(s, 45, 10, 46, 180, true));           // frame, two pixels
  EXPECT_TRUE(AreaIs(s, 582, 10, 583, 180, true));
  EXPECT_TRUE(AreaIs(s, 45, 179, 583, 180, true));
  // Labels sit centred in their 14-row item boxes: item 0's box is at (58, 30).
  EXPECT_TRUE(AreaShowsText(s, 58, 32, FontMedium, "# of measurements in series "));
  EXPECT_TRUE(AreaIs(s, 31, 190, 88, 199, true));  // the key bar's F1 box is plain
}

TEST_F(KalvexDialog, AboutWindowShowsAndGivesTheScreenBack) {
  // F3 first, so that a reading lies under the About window. The first F10 closes About, and the
  // screen after must equal the one before.
  ProcessRun r = run("F3\nsnap before.pbm\nF9\nsnap about.pbm\nF10\nsnap after.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer about = shot("about.pbm");
  EXPECT_TRUE(AreaShowsText(about, 42, 52, FontLarge, "Kalvex"));
  EXPECT_TRUE(AreaShowsText(about, 42, 72, FontMedium, "Version 1.0 (March 2001)"));
  EXPECT_TRUE(AreaShowsText(about, 42, 142, FontMedium,
                            "Have a look at the readme file for detailed information!"));
  EXPECT_TRUE(AreaIs(about, 30, 30, 610, 30, true));
  EXPECT_FALSE(AreaIs(about, 555, 55, 586, 86, false));  // the icon
  EXPECT_TRUE(SameScreen(shot("before.pbm"), shot("after.pbm")));
}

}  // namespace
