// kalvex itself in a window under Xvfb and in a terminal under tmux: the
// same screens and the same saved settings as its headless runs of the same
// keys; the terminal given back on SIGTERM, SIGHUP and SIGQUIT and while
// stopped; a series that the user ends by closing the window, by Ctrl-C or
// SIGINT stops at once with whole lines; the window hidden and shown again
// around the plot hand-off.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "display_test_support.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

struct ServiceKey {
  const char* headless;  // a line of the headless key script
  const char* xdotool;   // the key as xdotool names it
  const char* tmux;      // the key as tmux send-keys names it
};

struct KeyScript {
  const char* name;
  std::vector<ServiceKey> keys;  // up to the screen compared
  int endingF10s;                // F10 presses that then end the program
};

const KeyScript Scripts[] = {
    {"Reading", {{"F3", "F3", "F3"}}, 1},
    // The first F10 accepts the dialog and saves, the second ends.
    {"SettingsDialog",
     {{"F7", "F7", "F7"},
      {"Up", "Up", "Up"},
      {"Backspace", "BackSpace", "BSpace"},
      {"type 7", "7", "7"},
      {"Tab", "Tab", "Tab"},
      {"Backspace", "BackSpace", "BSpace"},
      {"type 3", "3", "3"}},
     2},
};

bool WindowToolsAvailable() { return ToolAvailable("Xvfb") && ToolAvailable("xdotool") && ToolAvailable("xwd"); }

// Writes a script that runs kalvex in the working folder with `service` on
// the simulated sensor at 20 degrees; kalvex's process id goes to
// scratch's kalvex.pid.
std::string KalvexScript(const WorkdirRun& work, const TempDir& scratch, const std::string& service) {
  const std::string path = scratch.file("kalvex.sh");
  // SDL and the X libraries keep allocations to the end; they are not ours to check.
  const std::string leaks = service == "window" ? " ASAN_OPTIONS=detect_leaks=0" : "";
  // SIGQUIT dumps no core into the working folder.
  WriteFileBytes(path, "ulimit -c 0\ncd " + work.dir.path() + " || exit 1\necho $$ >" + scratch.file("kalvex.pid") +
                           "\nexec env -u PAL_SNAPSHOT -u PAL_BATTERY CGAGRAPH=" + service + " PAL_COM1=sim:20" +
                           leaks + " " + KALVEX_PROGRAM + "\n");
  return path;
}

// A background kalvex: ended with SIGKILL if a test stops before it is reaped.
struct Kalvex {
  pid_t pid = 0;
  std::string log;
  Kalvex() = default;
  Kalvex(const Kalvex&) = delete;
  Kalvex& operator=(const Kalvex&) = delete;
  ~Kalvex() {
    if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
  }
  int Finish(int timeoutMs) {
    const int status = FinishBackground(pid, timeoutMs);
    pid = 0;
    return status;
  }
};

// Starts kalvex in a window of `display` and gives it the keyboard; the
// window's id, or "" when none came.
std::string StartInWindow(const WorkdirRun& work, const TempDir& scratch, const std::string& display,
                          Kalvex* kalvex) {
  kalvex->log = scratch.file("window.log");
  return StartWithWindow({"sh", KalvexScript(work, scratch, "window")}, {"DISPLAY=" + display},
                         kalvex->log, display, &kalvex->pid);
}

void PressInWindow(const std::string& display, const std::string& key) {
  Shell("DISPLAY=" + display + " xdotool key " + key);
}

// "" once the window shows `screen` (polled up to 5 s), else how it differs.
std::string WindowDifference(const std::string& display, const std::string& window, const Framebuffer& screen) {
  std::string difference = "no screenshot";
  WaitFor([&] {
    WindowShot shot;
    if (ReadXwd(Shell("DISPLAY=" + display + " xwd -silent -id " + window), &shot)) {
      difference = ScreenDifference(screen, ScreenFromShot(shot));
    }
    return difference.empty();
  }, 5000);
  return difference;
}

// Starts kalvex in the tmux session between two `stty -a` (prefix "pane"
// in scratch); true once it has taken the terminal. With jobControl an
// interactive bash runs them as a job, as when a user starts kalvex from a
// shell: only then can SIGTSTP stop it.
bool StartInTerminal(Tmux& tmux, const WorkdirRun& work, const TempDir& scratch, bool jobControl = false,
                     int columns = 330) {
  const std::string command = BetweenSttyChecks("sh " + KalvexScript(work, scratch, "terminal"), scratch.file("pane"));
  if (jobControl) WriteFileBytes(scratch.file("pane.sh"), command + "\n");
  tmux.Run("new-session -d -s probe -x " + std::to_string(columns) + " -y 60 " +
           Quoted(jobControl ? "bash --norc --noprofile -i -c \"sh " + scratch.file("pane.sh") + "; true\"" : command));
  return WaitFor([&] { return Trimmed(tmux.Run("display -p -t probe '#{alternate_on}'")) == "1"; }, 10000);
}

void PressInTerminal(Tmux& tmux, const std::string& key) { tmux.Run("send-keys -t probe " + Quoted(key)); }

// "" once the pane shows `screen` (polled up to 5 s), else how it differs.
std::string PaneDifference(Tmux& tmux, const Framebuffer& screen) {
  std::string difference;
  WaitFor([&] {
    difference = ScreenDifference(screen, ScreenFromPaneText(tmux.Capture(), 1));
    return difference.empty();
  }, 5000);
  return difference;
}

// kalvex's exit status in the pane, once the pane's shell has gone on; -1
// if it does not end within timeoutMs.
int TerminalStatus(const TempDir& scratch, int timeoutMs) {
  if (!WaitFor([&] { return SttyChecksDone(scratch.file("pane")); }, timeoutMs)) return -1;
  return std::stoi(ReadFileBytes(scratch.file("pane.status")));
}

void ExpectTerminalGivenBack(Tmux& tmux, const TempDir& scratch) {
  EXPECT_EQ(ReadFileBytes(scratch.file("pane.after")), ReadFileBytes(scratch.file("pane.before")));
  // tmux reads the program's last output on its own time.
  EXPECT_TRUE(WaitFor([&] { return tmux.Modes() == "0 1 0"; }, 2000)) << tmux.Modes();
}

struct HeadlessRun {
  Framebuffer screen = {};  // at the point where the script ends
  std::string settings;     // kalvex.cfg once the program has ended
};

HeadlessRun RunHeadless(const KeyScript& script) {
  WorkdirRun work;
  std::string input;
  for (const ServiceKey& key : script.keys) input += std::string(key.headless) + "\n";
  input += "snap screen.pbm\n";
  for (int press = 0; press < script.endingF10s; ++press) input += "F10\n";
  const ProcessRun run = work.run(KALVEX_PROGRAM, input);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  HeadlessRun result;
  EXPECT_TRUE(ReadPbmSnapshot(work.dir.file("screen.pbm"), result.screen));
  result.settings = ReadFileBytes(work.dir.file("kalvex.cfg"));
  return result;
}

class KalvexScriptTest : public ::testing::TestWithParam<KeyScript> {};

TEST_P(KalvexScriptTest, WindowShowsAndSavesWhatHeadlessDoes) {
  if (!WindowToolsAvailable()) GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
  const HeadlessRun expected = RunHeadless(GetParam());
  const std::string display = WindowTestDisplay();
  ASSERT_FALSE(display.empty());
  WorkdirRun work;
  TempDir scratch;
  Kalvex kalvex;
  const std::string window = StartInWindow(work, scratch, display, &kalvex);
  ASSERT_FALSE(window.empty()) << ReadFileBytes(kalvex.log);
  for (const ServiceKey& key : GetParam().keys) PressInWindow(display, key.xdotool);
  EXPECT_EQ(WindowDifference(display, window, expected.screen), "");
  for (int press = 0; press < GetParam().endingF10s; ++press) PressInWindow(display, "F10");
  EXPECT_EQ(kalvex.Finish(10000), 0) << ReadFileBytes(kalvex.log);
  EXPECT_EQ(ReadFileBytes(work.dir.file("kalvex.cfg")), expected.settings);
}

TEST_P(KalvexScriptTest, TerminalShowsAndSavesWhatHeadlessDoes) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  const HeadlessRun expected = RunHeadless(GetParam());
  WorkdirRun work;
  TempDir scratch;
  Tmux tmux;
  ASSERT_TRUE(StartInTerminal(tmux, work, scratch)) << tmux.Capture();
  for (const ServiceKey& key : GetParam().keys) PressInTerminal(tmux, key.tmux);
  EXPECT_EQ(PaneDifference(tmux, expected.screen), "");
  for (int press = 0; press < GetParam().endingF10s; ++press) PressInTerminal(tmux, "F10");
  EXPECT_EQ(TerminalStatus(scratch, 10000), 0) << tmux.Capture();
  EXPECT_EQ(ReadFileBytes(work.dir.file("kalvex.cfg")), expected.settings);
}

INSTANTIATE_TEST_SUITE_P(Scripts, KalvexScriptTest, ::testing::ValuesIn(Scripts),
                         [](const ::testing::TestParamInfo<KeyScript>& test) { return test.param.name; });

TEST(KalvexTerminalTest, EndingSignalsGiveTheTerminalBack) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  const HeadlessRun reading = RunHeadless(Scripts[0]);
  for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    WorkdirRun work;
    TempDir scratch;
    Tmux tmux;
    ASSERT_TRUE(StartInTerminal(tmux, work, scratch)) << tmux.Capture();
    // Waiting for a key, after a reading.
    PressInTerminal(tmux, "F3");
    ASSERT_EQ(PaneDifference(tmux, reading.screen), "");
    kill(std::stoi(ReadFileBytes(scratch.file("kalvex.pid"))), signalNumber);
    EXPECT_EQ(TerminalStatus(scratch, 10000), 128 + signalNumber);
    ExpectTerminalGivenBack(tmux, scratch);
  }
}

// A box of the screen, corners included.
struct Box {
  int left, top, right, bottom;
};

// Light-on-ink text at 160 cells across, each dot two pixels side by side:
// the pairs of pixels in the box of which `screen` has at least one paper
// pixel, and of those how many the pane shows as light dots. A light dot
// where the screen has two ink pixels is counted in *invented.
struct LightDots {
  int paperPairs = 0;
  int shown = 0;
  int invented = 0;
};

LightDots CountLightDots(const Framebuffer& screen, const Framebuffer& pane, const Box& box) {
  LightDots count;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left & ~1; x <= box.right; x += 2) {
      const bool paper = !PixelIsInk(screen, x, y) || !PixelIsInk(screen, x + 1, y);
      const bool light = !PixelIsInk(pane, x, y);
      count.paperPairs += paper;
      count.shown += paper && light;
      count.invented += !paper && light;
    }
  }
  return count;
}

// The key bar's segments (ink in the bar's top row) that hold a label:
// paper inside them on the label rows.
std::vector<Box> KeyBarLabels(const Framebuffer& screen) {
  std::vector<Box> labels;
  for (int x = 0; x < ScreenWidth;) {
    if (!PixelIsInk(screen, x, 190)) {
      ++x;
      continue;
    }
    Box segment = {x, 192, x, 197};
    while (segment.right + 1 < ScreenWidth && PixelIsInk(screen, segment.right + 1, 190)) ++segment.right;
    x = segment.right + 1;
    bool labelled = false;
    for (int y = segment.top; y <= segment.bottom; ++y)
      for (int column = segment.left; column <= segment.right; ++column) labelled |= !PixelIsInk(screen, column, y);
    if (labelled) labels.push_back(segment);
  }
  return labels;
}

struct LightTextScreen {
  const char* name;
  std::vector<ServiceKey> keys;
  std::vector<Box> texts;  // light-on-ink text besides the key bar's labels
};

// The narrow terminals most users have: the key bar's labels, the title
// bars and the field being edited stay light text on ink, as the headless
// screen has them, with no light dot where it has none.
TEST(KalvexTerminalTest, HalfWidthKeepsLightTextOnInk) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  const LightTextScreen screens[] = {
      {"main screen", {}, {}},
      {"dialog while typing",
       {{"F7", "F7", "F7"}, {"type 1", "1", "1"}, {"type 2", "2", "2"}},
       {{46, 12, 582, 20}, {339, 50, 414, 59}}},  // the title "Config"; the field being edited
      {"About", {{"F9", "F9", "F9"}}, {{31, 32, 609, 38}}},  // the title "About"
  };
  for (const LightTextScreen& tested : screens) {
    const HeadlessRun expected = RunHeadless({tested.name, tested.keys, 0});
    std::vector<Box> boxes = KeyBarLabels(expected.screen);
    EXPECT_GE(boxes.size(), 2u) << tested.name;
    boxes.insert(boxes.end(), tested.texts.begin(), tested.texts.end());
    for (int columns : {170, 220}) {
      SCOPED_TRACE(std::string(tested.name) + " at " + std::to_string(columns) + " columns");
      WorkdirRun work;
      TempDir scratch;
      Tmux tmux;
      ASSERT_TRUE(StartInTerminal(tmux, work, scratch, false, columns)) << tmux.Capture();
      for (const ServiceKey& key : tested.keys) PressInTerminal(tmux, key.tmux);
      auto shows = [&](const Box& box, const Framebuffer& pane) {
        const LightDots dots = CountLightDots(expected.screen, pane, box);
        return dots.paperPairs > 0 && dots.shown * 4 >= dots.paperPairs * 3 && dots.invented == 0;
      };
      Framebuffer pane = {};
      // The keys take their time through tmux.
      WaitFor([&] {
        pane = ScreenFromPaneText(tmux.Capture(), 2);
        return std::all_of(boxes.begin(), boxes.end(), [&](const Box& box) { return shows(box, pane); });
      }, 5000);
      for (const Box& box : boxes) {
        const LightDots dots = CountLightDots(expected.screen, pane, box);
        EXPECT_TRUE(shows(box, pane)) << "box " << box.left << "," << box.top << ": " << dots.shown << " of "
                                      << dots.paperPairs << " shown, " << dots.invented << " invented";
      }
    }
  }
}

// The pane's terminal modes as stty prints them for its tty.
std::string PaneStty(Tmux& tmux) {
  return Shell("stty -a -F " + Trimmed(tmux.Run("display -p -t probe '#{pane_tty}'")) + " 2>&1");
}

bool ProcessStopped(pid_t pid) {
  const std::string status = ReadFileBytes("/proc/" + std::to_string(pid) + "/status");
  return status.find("State:\tT") != std::string::npos;
}

// Stopped by SIGTSTP, kalvex gives the terminal back; SIGCONT takes raw
// mode and the whole picture back, and F10 works at once.
TEST(KalvexTerminalTest, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  const HeadlessRun reading = RunHeadless(Scripts[0]);
  WorkdirRun work;
  TempDir scratch;
  Tmux tmux;
  ASSERT_TRUE(StartInTerminal(tmux, work, scratch, true)) << tmux.Capture();
  PressInTerminal(tmux, "F3");
  ASSERT_EQ(PaneDifference(tmux, reading.screen), "");
  const std::string raw = PaneStty(tmux);
  const pid_t pid = std::stoi(ReadFileBytes(scratch.file("kalvex.pid")));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    kill(pid, SIGTSTP);
    ASSERT_TRUE(WaitFor([&] { return ProcessStopped(pid); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return tmux.Modes() == "0 1 0"; }, 2000)) << tmux.Modes();
    EXPECT_EQ(PaneStty(tmux), ReadFileBytes(scratch.file("pane.before")));
    kill(pid, SIGCONT);
    EXPECT_TRUE(WaitFor([&] { return Trimmed(tmux.Run("display -p -t probe '#{alternate_on}'")) == "1"; }, 5000));
    EXPECT_EQ(PaneStty(tmux), raw);
    // The picture is drawn anew on the alternate screen, which was left.
    EXPECT_EQ(PaneDifference(tmux, reading.screen), "");
  }
  PressInTerminal(tmux, "F10");
  EXPECT_EQ(TerminalStatus(scratch, 10000), 0) << tmux.Capture();
  ExpectTerminalGivenBack(tmux, scratch);
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Ctrl-Z typed in the terminal stops kalvex as a job of an interactive
// shell, with the terminal given back; `fg` brings the picture back.
TEST(KalvexTerminalTest, CtrlZSuspendsAndFgBringsThePictureBack) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  const HeadlessRun reading = RunHeadless(Scripts[0]);
  WorkdirRun work;
  TempDir scratch;
  Tmux tmux;
  WriteFileBytes(scratch.file("pane.sh"),
                 BetweenSttyChecks("sh " + KalvexScript(work, scratch, "terminal"), scratch.file("pane")) + "\n");
  tmux.Run("new-session -d -s probe -x 330 -y 60 " + Quoted("bash --norc --noprofile -i"));
  PressInTerminal(tmux, "sh " + scratch.file("pane.sh"));
  PressInTerminal(tmux, "Enter");
  ASSERT_TRUE(WaitFor([&] { return Trimmed(tmux.Run("display -p -t probe '#{alternate_on}'")) == "1"; }, 10000))
      << tmux.Capture();
  PressInTerminal(tmux, "F3");
  ASSERT_EQ(PaneDifference(tmux, reading.screen), "");
  const pid_t pid = std::stoi(ReadFileBytes(scratch.file("kalvex.pid")));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    PressInTerminal(tmux, "C-z");
    ASSERT_TRUE(WaitFor([&] { return ProcessStopped(pid); }, 5000)) << tmux.Capture();
    EXPECT_TRUE(WaitFor([&] { return tmux.Modes() == "0 1 0"; }, 2000)) << tmux.Modes();
    // The shell reads again only once it has reported the job stopped.
    ASSERT_TRUE(WaitFor([&] { return Occurrences(tmux.Capture(), "Stopped") == round + 1; }, 5000))
        << tmux.Capture();
    PressInTerminal(tmux, "fg");
    PressInTerminal(tmux, "Enter");
    EXPECT_TRUE(WaitFor([&] { return Trimmed(tmux.Run("display -p -t probe '#{alternate_on}'")) == "1"; }, 5000));
    EXPECT_EQ(PaneDifference(tmux, reading.screen), "");
  }
  PressInTerminal(tmux, "F10");
  EXPECT_EQ(TerminalStatus(scratch, 10000), 0) << tmux.Capture();
  ExpectTerminalGivenBack(tmux, scratch);
}

// A series of five readings a second apart, each written to the data file;
// the batch file only shows that the plot hand-off ran. The parameter is
// ExecuteGnuplot: the hand-off gives the display back and takes it again.
// The series that the user ends wait ten minutes between readings: only an
// end within the wait lets them finish in time.
class KalvexSeriesEndedTest : public ::testing::TestWithParam<const char*> {
 protected:
  WorkdirRun work;
  TempDir scratch;
  void SetUp() override {
    work.setSetting("Number", "5");
    work.setSetting("Delay", "1");
    work.setSetting("WriteToFile", "1");
    work.setSetting("Dimension", "1");
    work.setSetting("ExecuteGnuplot", GetParam());
    WriteFileBytes(work.dir.file("gnuplot.bat"), "cp thermo.gnu ran.gnu\n");
  }
  std::string DataFile() const { return ReadFileBytes(work.dir.file("temperat.dat")); }
  // True once the first line is there: the series is in its first wait.
  bool WaitForFirstLine() const {
    return WaitFor([&] { return DataFile().find("\r\n") != std::string::npos; }, 10000);
  }
  void WaitLong() const { work.setSetting("Delay", "600"); }
  // Ended within the first wait: the lines written so far, whole, and no
  // plot hand-off.
  void ExpectSeriesStopped(const std::string& linesBeforeTheEnd) const {
    EXPECT_EQ(DataFile(), linesBeforeTheEnd);
    EXPECT_EQ(linesBeforeTheEnd, "1 20.0 \r\n");
    EXPECT_FALSE(FileExists(work.dir.file("ran.gnu")));
  }
  // No key is read while a series runs: it ends whole, and the program at
  // the key wait after it.
  void ExpectWholeSeries(const std::string& linesBeforeTheEnd) const {
    const std::string lines = DataFile();
    EXPECT_EQ(lines.compare(0, linesBeforeTheEnd.size(), linesBeforeTheEnd), 0) << linesBeforeTheEnd;
    EXPECT_EQ(lines, "1 20.0 \r\n2 20.0 \r\n3 20.0 \r\n4 20.0 \r\n5 20.0 \r\n");
    EXPECT_EQ(FileExists(work.dir.file("ran.gnu")), std::string(GetParam()) == "1");
  }
};

TEST_P(KalvexSeriesEndedTest, WindowClosedDuringTheWaits) {
  if (!WindowToolsAvailable()) GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
  const std::string display = WindowTestDisplay();
  ASSERT_FALSE(display.empty());
  WaitLong();
  Kalvex kalvex;
  const std::string window = StartInWindow(work, scratch, display, &kalvex);
  ASSERT_FALSE(window.empty()) << ReadFileBytes(kalvex.log);
  PressInWindow(display, "F4");
  ASSERT_TRUE(WaitForFirstLine());
  const std::string linesBeforeTheClose = DataFile();
  ASSERT_TRUE(CloseWindowAsTheUser(display, window));
  EXPECT_EQ(kalvex.Finish(10000), 0) << ReadFileBytes(kalvex.log);
  ExpectSeriesStopped(linesBeforeTheClose);
}

TEST_P(KalvexSeriesEndedTest, CtrlCInTheTerminalDuringTheWaits) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  WaitLong();
  const std::string settings = ReadFileBytes(work.dir.file("kalvex.cfg"));
  Tmux tmux;
  ASSERT_TRUE(StartInTerminal(tmux, work, scratch)) << tmux.Capture();
  PressInTerminal(tmux, "F4");
  ASSERT_TRUE(WaitForFirstLine());
  const std::string linesBeforeCtrlC = DataFile();
  PressInTerminal(tmux, "C-c");
  // Keys after Ctrl-C are not run: this dialog would save Number=9.
  for (const char* key : {"F7", "Up", "BSpace", "9", "F10"}) PressInTerminal(tmux, key);
  EXPECT_EQ(TerminalStatus(scratch, 10000), 0) << tmux.Capture();
  ExpectSeriesStopped(linesBeforeCtrlC);
  EXPECT_EQ(ReadFileBytes(work.dir.file("kalvex.cfg")), settings);
  ExpectTerminalGivenBack(tmux, scratch);
}

// SIGINT ends a headless series within its wait as Ctrl-C does: exit 0,
// and the screen of that moment in PAL_SNAPSHOT. SIGTERM and SIGHUP end it
// there too, with the snapshot, and then by the signal.
TEST_P(KalvexSeriesEndedTest, SignalDuringTheWaitsHeadless) {
  const struct {
    int signalNumber;
    int exitStatus;
  } cases[] = {{SIGINT, 0}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};
  WaitLong();
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signalNumber));
    for (const char* name : {"end.pbm", "temperat.dat"}) std::remove(work.dir.file(name).c_str());
    WriteFileBytes(scratch.file("keys"), "F4\nF10\n");
    Kalvex kalvex;
    kalvex.log = scratch.file("headless.log");
    kalvex.pid = StartBackground({"sh", "-c", "cd " + work.dir.path() + " && exec " + KALVEX_PROGRAM + " <" +
                                                  scratch.file("keys")},
                                 {"CGAGRAPH=headless", "PAL_COM1=sim:20", "PAL_SNAPSHOT=end.pbm"}, kalvex.log);
    ASSERT_TRUE(WaitForFirstLine());
    const std::string linesBeforeTheSignal = DataFile();
    kill(kalvex.pid, c.signalNumber);
    EXPECT_EQ(kalvex.Finish(10000), c.exitStatus) << ReadFileBytes(kalvex.log);
    ExpectSeriesStopped(linesBeforeTheSignal);
    EXPECT_TRUE(FileExists(work.dir.file("end.pbm")));
    EXPECT_EQ(ReadFileBytes(kalvex.log), "");
  }
}

// A series reads no keys; one pressed meanwhile waits for the key loop, also
// across the plot hand-off's stop and start of the terminal.
TEST_P(KalvexSeriesEndedTest, KeyPressedDuringTheSeriesIsHandledAfterIt) {
  if (!ToolAvailable("tmux")) GTEST_SKIP() << "needs tmux";
  Tmux tmux;
  ASSERT_TRUE(StartInTerminal(tmux, work, scratch)) << tmux.Capture();
  PressInTerminal(tmux, "F4");
  ASSERT_TRUE(WaitForFirstLine());
  const std::string linesBeforeF10 = DataFile();
  PressInTerminal(tmux, "F10");
  EXPECT_EQ(TerminalStatus(scratch, 15000), 0) << tmux.Capture();
  ExpectWholeSeries(linesBeforeF10);
  ExpectTerminalGivenBack(tmux, scratch);
}

// A short series with the plot hand-off, started in a window.
class KalvexPlotHandOffTest : public ::testing::Test {
 protected:
  WorkdirRun work;
  TempDir scratch;
  std::string display;
  std::string x;  // DISPLAY=... for a shell command
  void SetUp() override {
    if (!WindowToolsAvailable() || !ToolAvailable("xwininfo") || !FileExists("/usr/bin/gnuplot"))
      GTEST_SKIP() << "needs Xvfb, xdotool, xwd, xwininfo and gnuplot";
    display = WindowTestDisplay();
    ASSERT_FALSE(display.empty());
    x = "DISPLAY=" + display + " ";
    work.setSetting("Number", "3");
    work.setSetting("Delay", "0");
    work.setSetting("ExecuteGnuplot", "1");
  }
};

// The plot hand-off hides the window and shows the same one again, where
// the user left it and at its size. The batch file holds the hand-off open
// until the test lets it go (ten seconds at most).
TEST_F(KalvexPlotHandOffTest, WindowIsHiddenAndTheSameWindowShownAgain) {
  WriteFileBytes(work.dir.file("gnuplot.bat"),
                 "touch started\ni=0\nwhile [ ! -e go ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done\n");
  Kalvex kalvex;
  const std::string window = StartInWindow(work, scratch, display, &kalvex);
  ASSERT_FALSE(window.empty()) << ReadFileBytes(kalvex.log);
  Shell(x + "xdotool windowsize " + window + " 1000 330");
  const std::string geometry = Shell(x + "xdotool getwindowgeometry " + window);
  PressInWindow(display, "F4");
  ASSERT_TRUE(WaitFor([&] { return FileExists(work.dir.file("started")); }, 10000));
  EXPECT_NE(Shell(x + "xwininfo -id " + window).find("IsUnMapped"), std::string::npos);
  WriteFileBytes(work.dir.file("go"), "");
  EXPECT_EQ(WaitForKalvexWindow(display), window);
  EXPECT_EQ(Shell(x + "xdotool getwindowgeometry " + window), geometry);
  PressInWindow(display, "F10");
  EXPECT_EQ(kalvex.Finish(10000), 0) << ReadFileBytes(kalvex.log);
}

// The working folder's own gnuplot.bat with a display: a plot window where
// this gnuplot can open one (closed here as the user would), the PNG next
// to the data file in any case, and kalvex's same window afterwards.
TEST_F(KalvexPlotHandOffTest, WindowComesBackAfterTheRealPlot) {
  work.setSetting("Filename", "data/series.dat");
  Shell("mkdir " + work.dir.file("data"));
  const std::string terminals = Shell("gnuplot -e 'set terminal' 2>&1 | awk '{ print $1 }'");
  const bool plotWindow = terminals.find("\nqt\n") != std::string::npos || terminals.find("\nx11\n") != std::string::npos;
  Kalvex kalvex;
  const std::string window = StartInWindow(work, scratch, display, &kalvex);
  ASSERT_FALSE(window.empty()) << ReadFileBytes(kalvex.log);
  PressInWindow(display, "F4");
  if (plotWindow) {
    std::string plot;
    ASSERT_TRUE(WaitFor([&] {
      plot = Trimmed(Shell(x + "xdotool search --onlyvisible --name '^Gnuplot' 2>/dev/null | head -n 1"));
      return !plot.empty();
    }, 10000)) << ReadFileBytes(kalvex.log);
    ASSERT_TRUE(CloseWindowAsTheUser(display, plot));
  }
  // The window is back once the batch file has ended.
  if (!plotWindow) {
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(kalvex.log).find('\n') != std::string::npos; }, 10000));
  }
  EXPECT_EQ(WaitForKalvexWindow(display), window) << ReadFileBytes(kalvex.log);
  EXPECT_EQ(ReadFileBytes(work.dir.file("data/series.png")).find("PNG"), 1u);
  PressInWindow(display, "F10");
  EXPECT_EQ(kalvex.Finish(10000), 0) << ReadFileBytes(kalvex.log);
  if (!plotWindow) {
    EXPECT_EQ(ReadFileBytes(kalvex.log), "gnuplot.bat: the plot is in data/series.png\n");
  }
}

INSTANTIATE_TEST_SUITE_P(ExecuteGnuplot, KalvexSeriesEndedTest, ::testing::Values("0", "1"),
                         [](const ::testing::TestParamInfo<const char*>& test) {
                           return std::string(test.param[0] == '1' ? "WithPlot" : "WithoutPlot");
                         });

}  // namespace
