// One key script through the headless, window and terminal displays: the
// same key words and the same pixels, under Xvfb and tmux. Also: the
// terminal comes back in its normal mode however the program ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display_test_support.h"
#include "platform/display/keys.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_checks.h"

namespace {

struct ScriptKey {
  const char* headless;  // a line of the headless key script
  const char* xdotool;   // the key as xdotool names it
  const char* tmux;      // the key as tmux send-keys names it
  uint16_t word;
};

const ScriptKey Script[] = {
    {"F3", "F3", "F3", KeyF3},
    {"Shift-F1", "shift+F1", "S-F1", KeyShiftF1},
    {"Ctrl-F5", "ctrl+F5", "C-F5", 0x6200},
    {"Alt-F10", "alt+F10", "M-F10", 0x7100},
    {"Enter", "Return", "Enter", KeyEnter},
    {"Esc", "Escape", "Escape", KeyEsc},
    {"Tab", "Tab", "Tab", KeyTab},
    {"Shift-Tab", "shift+Tab", "BTab", KeyShiftTab},
    {"Backspace", "BackSpace", "BSpace", KeyBackspace},
    {"Space", "space", "Space", KeySpace},
    {"Up", "Up", "Up", KeyUp},
    {"Down", "Down", "Down", KeyDown},
    {"Left", "Left", "Left", KeyLeft},
    {"Right", "Right", "Right", KeyRight},
    {"Home", "Home", "Home", KeyHome},
    {"End", "End", "End", KeyEnd},
    {"PgUp", "Prior", "PPage", KeyPgUp},
    {"PgDn", "Next", "NPage", KeyPgDn},
    {"Ins", "Insert", "IC", KeyIns},
    {"Del", "Delete", "DC", KeyDel},
    {"type Z", "shift+z", "Z", CharacterKeyWord('Z')},
    // The probe sleeps after 's': the keys after it come during the sleep.
    {"type s", "s", "s", CharacterKeyWord('s')},
    {"type \xc2\xb0", "degree", "\xc2\xb0", CharacterKeyWord(0xF8)},
    {"type a", "a", "a", CharacterKeyWord('a')},
};
constexpr size_t ScriptLength = sizeof Script / sizeof Script[0];

std::vector<int> ExpectedWords() {
  std::vector<int> words;
  for (const ScriptKey& key : Script) words.push_back(key.word);
  return words;
}

size_t KeysSeen(const std::string& prefix) { return ReadKeyWords(prefix + ".keys").size(); }

// Sends the script with `send`, waiting for each key to be shown, except
// right after 's'.
void SendScript(const std::string& prefix, const std::function<void(const ScriptKey&)>& send) {
  for (size_t index = 0; index < ScriptLength; ++index) {
    send(Script[index]);
    if (std::strcmp(Script[index].headless, "type s") == 0) continue;
    ASSERT_TRUE(WaitFor([&] { return KeysSeen(prefix) >= index + 1; }, 10000))
        << "key " << Script[index].headless << " not seen";
  }
}

// The screen after the whole script, from the headless display.
Framebuffer HeadlessScreen(const TempDir& dir) {
  ProcessPlan plan;
  plan.program = DISPLAY_PROBE;
  plan.args = {"headless", dir.file("headless")};
  for (const ScriptKey& key : Script) plan.input += std::string(key.headless) + "\n";
  plan.input += "F10\n";
  ProcessRun run = RunProcess(plan);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(ReadKeyWords(dir.file("headless.keys")), ExpectedWords());
  Framebuffer screen = {};
  EXPECT_TRUE(ReadPbmSnapshot(dir.file("headless.pbm"), screen));
  return screen;
}

// Each dot of a narrow terminal stands for two pixels side by side.
Framebuffer WidenedPairs(const Framebuffer& screen) {
  Framebuffer wide = {};
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; x += 2) {
      if (PixelIsInk(screen, x, y) || PixelIsInk(screen, x + 1, y)) {
        wide.bits[y][x >> 3] |= static_cast<uint8_t>(0xC0 >> (x & 7));
      }
    }
  }
  return wide;
}

TEST(DisplayServicesTest, WindowShowsTheSameScreenAndKeysAsHeadless) {
  if (!ToolAvailable("Xvfb") || !ToolAvailable("xdotool") || !ToolAvailable("xwd")) {
    GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
  }
  TempDir dir;
  const Framebuffer expected = HeadlessScreen(dir);
  const std::string display = WindowTestDisplay();
  ASSERT_FALSE(display.empty());
  const std::string prefix = dir.file("window");
  const std::string x = "DISPLAY=" + display + " ";
  // SDL and the X libraries keep allocations to the end; they are not ours to check.
  pid_t probe = 0;
  const std::string window =
      StartWithWindow({DISPLAY_PROBE, "window", prefix}, {"DISPLAY=" + display, "ASAN_OPTIONS=detect_leaks=0"},
                      prefix + ".log", display, &probe);
  ASSERT_FALSE(window.empty()) << ReadFileBytes(prefix + ".log");
  ASSERT_TRUE(WaitFor([&] { return FileExists(prefix + ".pid"); }, 10000)) << ReadFileBytes(prefix + ".log");
  SendScript(prefix, [&](const ScriptKey& key) {
    Shell(x + "xdotool key " + key.xdotool);
    // No key of Xvfb's keyboard has the degree sign: xdotool puts it on a
    // spare key for the moment of sending and maps that key back at once,
    // sometimes before the window has read it, and the key is lost. It goes
    // once more then.
    const size_t position = static_cast<size_t>(&key - Script);
    if (std::strcmp(key.xdotool, "degree") == 0 && !WaitFor([&] { return KeysSeen(prefix) > position; }, 3000))
      Shell(x + "xdotool key " + key.xdotool);
  });

  WindowShot shot;
  auto shows = [&](int width, int height, const Framebuffer& screen) {
    return ReadXwd(Shell(x + "xwd -silent -id " + window), &shot) && shot.width == width &&
           shot.height == height && ScreenDifference(screen, ScreenFromShot(shot)).empty();
  };
  EXPECT_TRUE(WaitFor([&] { return shows(1280, 400, expected); }, 5000))
      << shot.width << "x" << shot.height << ": " << ScreenDifference(expected, ScreenFromShot(shot));
  // Resized: the largest whole scale that fits, centred.
  Shell(x + "xdotool windowsize --sync " + window + " 700 420");
  EXPECT_TRUE(WaitFor([&] { return shows(700, 420, expected); }, 5000))
      << shot.width << "x" << shot.height << ": " << ScreenDifference(expected, ScreenFromShot(shot));
  Shell(x + "xdotool key F10");
  EXPECT_EQ(FinishBackground(probe, 10000), 0) << ReadFileBytes(prefix + ".log");
  EXPECT_EQ(ReadKeyWords(prefix + ".keys"), ExpectedWords());
  Framebuffer presented = {};
  ASSERT_TRUE(ReadPbmSnapshot(prefix + ".pbm", presented));
  EXPECT_EQ(ScreenDifference(expected, presented), "");
}

// The screen kit's probe, choosing the window by CGAGRAPH: its window and
// key words as under headless, and the window shows what it snapshots.
TEST(DisplayServicesTest, KitProbeInAWindowMatchesHeadless) {
  if (!ToolAvailable("Xvfb") || !ToolAvailable("xdotool") || !ToolAvailable("xwd")) {
    GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
  }
  TempDir dir;
  ProcessPlan headless;
  headless.program = KIT_PROBE;
  headless.env = {"CGAGRAPH=headless", "PAL_SNAPSHOT=" + dir.file("headless.pbm")};
  headless.input = "F9\nEnter\nF3\ntype x\nF10\n";
  ProcessRun expected = RunProcess(headless);
  ASSERT_EQ(expected.exitStatus, 0) << expected.err;
  Framebuffer expectedScreen = {};
  ASSERT_TRUE(ReadPbmSnapshot(dir.file("headless.pbm"), expectedScreen));

  const std::string display = WindowTestDisplay();
  ASSERT_FALSE(display.empty());
  const std::string x = "DISPLAY=" + display + " ";
  const std::string log = dir.file("window.out");
  pid_t probe = 0;
  const std::string window = StartWithWindow({KIT_PROBE},
                                             {"DISPLAY=" + display, "CGAGRAPH=window",
                                              "PAL_SNAPSHOT=" + dir.file("window.pbm"), "ASAN_OPTIONS=detect_leaks=0"},
                                             log, display, &probe);
  ASSERT_FALSE(window.empty()) << ReadFileBytes(log);
  const char* keys[] = {"F9", "Return", "F3", "x"};
  for (size_t index = 0; index < 4; ++index) {
    Shell(x + "xdotool key " + keys[index]);
    ASSERT_TRUE(WaitFor([&] {
      const std::string out = ReadFileBytes(log);
      return std::count(out.begin(), out.end(), '\n') == static_cast<long>(index + 1);
    }, 10000)) << ReadFileBytes(log);
  }
  WindowShot shot;
  EXPECT_TRUE(WaitFor([&] {
    return ReadXwd(Shell(x + "xwd -silent -id " + window), &shot) &&
           ScreenDifference(expectedScreen, ScreenFromShot(shot)).empty();
  }, 5000)) << ScreenDifference(expectedScreen, ScreenFromShot(shot));
  Shell(x + "xdotool key F10");
  EXPECT_EQ(FinishBackground(probe, 10000), 0);
  EXPECT_EQ(ReadFileBytes(log), expected.out);
  Framebuffer snapshot = {};
  ASSERT_TRUE(ReadPbmSnapshot(dir.file("window.pbm"), snapshot));
  EXPECT_EQ(ScreenDifference(expectedScreen, snapshot), "");
}

TEST(DisplayServicesTest, WindowCannotStartWithoutADisplay) {
  TempDir dir;
  ProcessPlan plan;
  plan.program = DISPLAY_PROBE;
  plan.args = {"window", dir.file("none")};
  plan.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
  plan.env = {"ASAN_OPTIONS=detect_leaks=0"};
  ProcessRun run = RunProcess(plan);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("cannot start"), std::string::npos);
}

TEST(DisplayServicesTest, TerminalShowsTheSameScreenAndKeysAsHeadless) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  TempDir dir;
  const Framebuffer expected = HeadlessScreen(dir);
  const std::string prefix = dir.file("terminal");
  Tmux tmux;
  tmux.Run("new-session -d -s probe -x 330 -y 60 " + Quoted(std::string(DISPLAY_PROBE) + " terminal " + prefix));
  ASSERT_TRUE(WaitFor([&] { return FileExists(prefix + ".pid"); }, 10000));
  SendScript(prefix, [&](const ScriptKey& key) {
    const bool text = static_cast<unsigned char>(key.tmux[0]) >= 0x80;
    tmux.Run(std::string("send-keys -t probe ") + (text ? "-l " : "") + Quoted(key.tmux));
  });
  std::string pane;
  auto shows = [&](const Framebuffer& screen, int pixelsPerDot) {
    pane = tmux.Capture();
    return ScreenDifference(screen, ScreenFromPaneText(pane, pixelsPerDot)).empty();
  };
  EXPECT_TRUE(WaitFor([&] { return shows(expected, 1); }, 5000))
      << ScreenDifference(expected, ScreenFromPaneText(pane, 1));
  // Narrower: each dot two pixels wide. Too small: a notice. Wide again: all back.
  tmux.Run("resize-window -t probe -x 200 -y 55");
  EXPECT_TRUE(WaitFor([&] { return shows(WidenedPairs(expected), 2); }, 5000))
      << ScreenDifference(WidenedPairs(expected), ScreenFromPaneText(pane, 2));
  tmux.Run("resize-window -t probe -x 120 -y 30");
  EXPECT_TRUE(WaitFor([&] { return tmux.Capture().find("160 x 50") != std::string::npos; }, 5000))
      << tmux.Capture();
  tmux.Run("resize-window -t probe -x 330 -y 60");
  EXPECT_TRUE(WaitFor([&] { return shows(expected, 1); }, 5000))
      << ScreenDifference(expected, ScreenFromPaneText(pane, 1));
  tmux.Run("send-keys -t probe F10");
  ASSERT_TRUE(WaitFor([&] { return FileExists(prefix + ".pbm"); }, 10000));
  EXPECT_EQ(ReadKeyWords(prefix + ".keys"), ExpectedWords());
  Framebuffer presented = {};
  ASSERT_TRUE(WaitFor([&] { return ReadPbmSnapshot(prefix + ".pbm", presented); }, 5000));
  EXPECT_EQ(ScreenDifference(expected, presented), "");
}

TEST(DisplayServicesTest, TerminalIsRestoredHoweverTheProgramEnds) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  const struct {
    const char* how;
    int signalNumber;  // sent to the program, or 0
    const char* key;   // typed, or nullptr
    int status;
  } cases[] = {
      {"SIGTERM", SIGTERM, nullptr, 128 + SIGTERM},
      {"SIGHUP", SIGHUP, nullptr, 128 + SIGHUP},
      {"SIGINT", SIGINT, nullptr, 0},
      {"Ctrl-C", 0, "C-c", 0},
      {"F10", 0, "F10", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    const std::string prefix = dir.file("probe");
    Tmux tmux;
    tmux.Run("new-session -d -s probe -x 330 -y 60 " +
             Quoted(BetweenSttyChecks(std::string(DISPLAY_PROBE) + " terminal " + prefix, prefix)));
    ASSERT_TRUE(WaitFor([&] { return FileExists(prefix + ".pid"); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return Trimmed(tmux.Run("display -p -t probe '#{alternate_on}'")) == "1"; }, 5000));
    if (c.signalNumber != 0) {
      kill(std::stoi(ReadFileBytes(prefix + ".pid")), c.signalNumber);
    } else {
      tmux.Run(std::string("send-keys -t probe ") + c.key);
    }
    ASSERT_TRUE(WaitFor([&] { return SttyChecksDone(prefix); }, 10000));
    EXPECT_EQ(Trimmed(ReadFileBytes(prefix + ".status")), std::to_string(c.status));
    EXPECT_EQ(ReadFileBytes(prefix + ".after"), ReadFileBytes(prefix + ".before"));
    EXPECT_EQ(tmux.Modes(), "0 1 0");
  }
}

}  // namespace
