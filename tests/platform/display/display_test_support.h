// Helpers for driving the display probe and the programs under Xvfb and tmux.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/framebuffer.h"

// True when the program is found on PATH.
bool ToolAvailable(const std::string& name);

// Runs a shell command, waits, and gives its standard output; *status gets
// the exit status when given.
std::string Shell(const std::string& command, int* status = nullptr);

// Starts a program in the background with extra NAME=VALUE settings; its
// output goes to logPath. 0 when it cannot start.
pid_t StartBackground(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& logPath);
// Waits for a background program up to timeoutMs: its exit status, or -1
// (it is then killed).
int FinishBackground(pid_t pid, int timeoutMs);

// Polls until the condition holds or timeoutMs have gone.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

// Without trailing line ends and spaces.
std::string Trimmed(std::string text);
// In single quotes for the shell; text holds none itself.
std::string Quoted(const std::string& text);

// The key words of a probe's .keys file.
std::vector<int> ReadKeyWords(const std::string& path);
// Describes the first differing pixels, or "" when the screens are equal.
std::string ScreenDifference(const Framebuffer& expected, const Framebuffer& actual);

// An Xvfb server on a free display, taking clients once made, stopped at
// the end.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }  // e.g. ":3"

 private:
  pid_t pid_ = 0;
  std::string name_;
};

// The X server of the window tests, e.g. ":3": the one a ctest run shares,
// named in the file that KALVEX_X_DISPLAY_FILE gives, else one started for
// this test program alone. "" when there is none.
std::string WindowTestDisplay();

// The id of the window titled Kalvex once it is shown and has the keyboard
// focus (up to 10 s), or "".
std::string WaitForKalvexWindow(const std::string& display);
// Starts a program in the background that opens the window titled Kalvex on
// `display`, and waits for the window as WaitForKalvexWindow does. On a
// loaded machine a fresh X server now and then refuses a first client's
// window: a start that ends without one is made once more. The window's id,
// or "" (the program is then ended); *pid is the running program or 0.
std::string StartWithWindow(const std::vector<std::string>& args, const std::vector<std::string>& env,
                            const std::string& logPath, const std::string& display, pid_t* pid);
// Asks the window to close as a window manager does for the user's close
// button: WM_DELETE_WINDOW. False when the display cannot be reached.
bool CloseWindowAsTheUser(const std::string& display, const std::string& window);

// A screenshot of one X window: 24-bit pixels from xwd.
struct WindowShot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
};
bool ReadXwd(const std::string& bytes, WindowShot* shot);
// The screen as the window shows it: scale and centring as the window
// display draws it, sampled at the middle of each screen pixel.
Framebuffer ScreenFromShot(const WindowShot& shot);

// The screen as a terminal pane shows it: braille cells from the pane's
// text (capture-pane -p), `pixelsPerDot` 1 or 2.
Framebuffer ScreenFromPaneText(const std::string& text, int pixelsPerDot);

// A tmux server of its own, stopped at the end; its one session is "probe".
class Tmux {
 public:
  Tmux();
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;
  std::string Run(const std::string& arguments, int* status = nullptr);
  std::string Capture();  // the pane's text
  // "alternate screen, cursor shown, keypad mode" of the pane: "0 1 0" in
  // a terminal's normal mode.
  std::string Modes();

 private:
  std::string socket_;
};

// A shell command line running `command` between two `stty -a`: into
// prefix.before and prefix.after, its exit status into prefix.status.
// The pane stays afterwards, for its modes to be read.
std::string BetweenSttyChecks(const std::string& command, const std::string& prefix);
// True once prefix.after is written: a file only created is not yet.
bool SttyChecksDone(const std::string& prefix);
