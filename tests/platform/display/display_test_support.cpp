// Processes, screenshots and pane text for the display tests.
#include "display_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/support/run_process.h"

// `command -v` succeeds only when the shell finds the name as a command, so the exit status alone
// gives the answer; the name is spliced into the command unquoted.
bool ToolAvailable(const std::string& name) {
  int status = 0;
  Shell("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

// Reads the child's whole standard output in 4096-byte chunks until end of file, then pclose waits
// for the shell; status becomes -1 when popen fails or the shell ended by a signal instead of
// exiting.
std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, count);
  int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

// The parent returns at once. The child applies each setting with putenv, which keeps the strdup
// copy as the live variable. It points stdin at /dev/null and both stdout and stderr at the
// truncated log, then replaces itself with args[0] looked up on PATH.
pid_t StartBackground(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& logPath) {
  pid_t pid = fork();
  // A failed fork (negative pid) is reported as 0, so callers only test for 0.
  if (pid != 0) return pid < 0 ? 0 : pid;
  for (const std::string& setting : env) putenv(strdup(setting.c_str()));
  int devNull = open("/dev/null", O_RDONLY);
  int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(devNull, 0);
  dup2(log, 1);
  dup2(log, 2);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails, so FinishBackground reports 127; _exit skips the stdio buffers
  // and exit handlers copied from the parent.
  _exit(127);
}

// Polls waitpid without blocking every 20 ms. On timeout it kills the child and reaps it with a
// blocking wait so no zombie remains, and returns -1. A child ended by a signal reports 128 plus
// the signal, e.g. SIGKILL (9) gives 137.
int FinishBackground(pid_t pid, int timeoutMs) {
  int status = 0;
  bool done = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
  if (!done) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The condition is tested before the deadline, so one that already holds returns true even with
// timeoutMs 0. It is also tested once more after the last 20 ms sleep before giving up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Only newlines and spaces at the end are removed; carriage returns, tabs and leading blanks stay.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// No escaping is done, so a single quote inside text would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Each newline-terminated line is read as hexadecimal, e.g. 3D00 gives 15616. A last line without
// a newline is not read, and a line strtol cannot parse gives 0.
std::vector<int> ReadKeyWords(const std::string& path) {
  std::vector<int> words;
  const std::string text = ReadFileBytes(path);
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    words.push_back(static_cast<int>(std::strtol(text.substr(start, end - start).c_str(), nullptr, 16)));
  }
  return words;
}

// Only the first five differing positions are named, then the total: seven differences give five
// entries and "7 pixels differ". Equal screens give an empty string.
std::string ScreenDifference(const Framebuffer& expected, const Framebuffer& actual) {
  std::string report;
  int differing = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (PixelIsInk(expected, x, y) == PixelIsInk(actual, x, y)) continue;
      if (++differing <= 5) {
        report += "(" + std::to_string(x) + "," + std::to_string(y) + ") should be " +
                  (PixelIsInk(expected, x, y) ? "ink; " : "paper; ");
      }
    }
  }
  if (differing > 0) report += std::to_string(differing) + " pixels differ";
  return report;
}

// Xvfb picks a free display number itself and writes it, ending in a newline, to descriptor 3,
// which is the pipe's write end. name_ stays empty, and ok() false, when the pipe, the fork, the
// number or the first request fails.
VirtualDisplay::VirtualDisplay() {
  int numberPipe[2];
  if (pipe(numberPipe) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    dup2(numberPipe[1], 3);
    // -noreset keeps the server's state when its last client disconnects, so one test closing its
    // connection does not reset the display for the next.
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1400x500x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent drops its copy of the write end; otherwise an Xvfb that dies before writing would
  // leave the read below waiting for the whole poll timeout instead of seeing end of file.
  close(numberPipe[1]);
  if (pid < 0) {
    close(numberPipe[0]);
    return;
  }
  // Set before the number is read, so the destructor stops the server even when later steps fail.
  pid_ = pid;
  std::string number;
  pollfd readable = {numberPipe[0], POLLIN, 0};
  char byte;
  while (poll(&readable, 1, 10000) > 0 && read(numberPipe[0], &byte, 1) == 1 && byte != '\n') number += byte;
  close(numberPipe[0]);
  if (number.empty()) return;
  // Taking clients only once a request goes through: a program started
  // earlier may find no display.
  const std::string name = ":" + number;
  if (WaitFor([&] { return std::system(("DISPLAY=" + name + " xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0; }, 10000))
    name_ = name;
}

// pid_ of 0 means no server was started. After SIGTERM, FinishBackground waits up to 5 s, sends
// SIGKILL if needed and reaps the process either way.
VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (FinishBackground(pid_, 5000) == -1) return;
}

// The file's first line is the display name, as x_server start writes it (name, then keeper pid).
// Without the variable, the first call starts a function-local static server; later calls share
// it, and it stops when the program exits.
std::string WindowTestDisplay() {
  if (const char* file = std::getenv("KALVEX_X_DISPLAY_FILE")) {
    const std::string text = ReadFileBytes(file);
    return text.substr(0, text.find('\n'));
  }
  static const VirtualDisplay own;
  return own.name();
}

// Every 20 ms for up to 10 s: find the first visible window titled exactly Kalvex, ask to focus
// it, and accept only when xdotool reports that same id as focused.
std::string WaitForKalvexWindow(const std::string& display) {
  const std::string x = "DISPLAY=" + display + " ";
  std::string window;
  // Shown, and holding the keyboard focus: keys sent before that go nowhere.
  WaitFor([&] {
    window = Trimmed(Shell(x + "xdotool search --onlyvisible --name '^Kalvex$' 2>/dev/null | head -n 1"));
    if (window.empty()) return false;
    Shell(x + "xdotool windowfocus " + window + " 2>/dev/null");
    return Trimmed(Shell(x + "xdotool getwindowfocus 2>/dev/null")) == window;
  }, 10000);
  return window;
}

// Builds the ClientMessage a window manager sends: type WM_PROTOCOLS, 32-bit data, first word the
// WM_DELETE_WINDOW atom, second the time. With an empty event mask the server delivers it to the
// window's creator. std::stoul expects a decimal id and throws otherwise.
bool CloseWindowAsTheUser(const std::string& display, const std::string& window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return false;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(connection, event.xclient.window, False, NoEventMask, &event) != 0;
  XCloseDisplay(connection);  // flushes the event
  return sent;
}

namespace {

// There is no bounds check; callers read only offsets they have already checked. Bytes 00 00 01 90
// give 400.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

// Shifts pixel and mask right until the mask's lowest bit is set, then keeps at most eight bits:
// mask 0xFF0000 on pixel 0x123456 gives 0x12. A zero mask returns 0 before the loop, which would
// otherwise never end.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  while (!(mask & 1)) {
    mask >>= 1;
    pixel >>= 1;
  }
  return pixel & mask & 0xFF;
}

}  // namespace

// Header words are read at fixed offsets, most significant byte first. Pixel data starts after the
// header plus 12 bytes per colour-map entry. Only 32 bits per pixel is accepted, and every row
// must have bytesPerLine bytes present. On failure shot is left untouched.
bool ReadXwd(const std::string& bytes, WindowShot* shot) {
  if (bytes.size() < 100) return false;
  const uint32_t headerSize = BigEndian32(bytes, 0);
  const uint32_t width = BigEndian32(bytes, 16);
  const uint32_t height = BigEndian32(bytes, 20);
  const uint32_t byteOrder = BigEndian32(bytes, 28);
  const uint32_t bitsPerPixel = BigEndian32(bytes, 44);
  const uint32_t bytesPerLine = BigEndian32(bytes, 48);
  const uint32_t masks[3] = {BigEndian32(bytes, 56), BigEndian32(bytes, 60), BigEndian32(bytes, 64)};
  const uint32_t colours = BigEndian32(bytes, 76);
  const size_t data = headerSize + static_cast<size_t>(colours) * 12;
  if (bitsPerPixel != 32 || bytes.size() < data + static_cast<size_t>(bytesPerLine) * height) return false;
  shot->width = static_cast<int>(width);
  shot->height = static_cast<int>(height);
  shot->pixels.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = data + static_cast<size_t>(y) * bytesPerLine + x * 4;
      uint32_t pixel = 0;
      for (int k = 0; k < 4; ++k) {
        uint32_t byte = static_cast<uint8_t>(bytes[at + static_cast<size_t>(k)]);
        // byteOrder 0 means the first stored byte is the least significant; otherwise it is the
        // most significant.
        pixel |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (3 - k));
      }
      shot->pixels[static_cast<size_t>(y) * width + x] =
          (Channel(pixel, masks[0]) << 16) | (Channel(pixel, masks[1]) << 8) | Channel(pixel, masks[2]);
    }
  }
  return true;
}

// Uses the largest whole factor that fits both sides and centres the block: with a 640x200 screen,
// a 1400x500 shot gives scale 2, left 60 and top 50. A shot smaller than the screen yields a blank
// screen.
Framebuffer ScreenFromShot(const WindowShot& shot) {
  Framebuffer screen = {};
  int scale = std::min(shot.width / ScreenWidth, shot.height / ScreenHeight);
  if (scale < 1) return screen;
  const int left = (shot.width - ScreenWidth * scale) / 2;
  const int top = (shot.height - ScreenHeight * scale) / 2;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // Every pixel of the scaled block must agree: nearest neighbour.
      int inked = 0;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          uint32_t rgb = shot.pixels[static_cast<size_t>(top + y * scale + dy) * shot.width + left + x * scale + dx];
          // Dark means the three channels sum below 384: 0x7F7F7F (381) is ink, 0x808080 (384) is
          // not. The screen pixel is inked only when all scale x scale pixels of its block are
          // dark.
          inked += ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 128;
        }
      }
      if (inked == scale * scale) screen.bits[y][x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }
  return screen;
}

// Braille characters U+2800 to U+28FF arrive as E2 A0..A3 xx; the dot bits are the low two bits of
// the second byte and the low six of the third. Dots stretch horizontally by pixelsPerDot but stay
// one pixel high, and stopping at ScreenHeight/4 rows keeps y on screen.
Framebuffer ScreenFromPaneText(const std::string& text, int pixelsPerDot) {
  static const int dotX[8] = {0, 0, 0, 1, 1, 1, 0, 1};
  static const int dotY[8] = {0, 1, 2, 0, 1, 2, 3, 3};
  Framebuffer screen = {};
  int row = 0;
  int column = 0;
  for (size_t at = 0; at < text.size() && row < ScreenHeight / 4;) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n') {
      ++row;
      column = 0;
      ++at;
      continue;
    }
    if (byte == 0xE2 && at + 2 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xFC) == 0xA0) {
      int dots = ((static_cast<unsigned char>(text[at + 1]) & 0x03) << 6) |
                 (static_cast<unsigned char>(text[at + 2]) & 0x3F);
      for (int dot = 0; dot < 8; ++dot) {
        if (!((dots >> dot) & 1)) continue;
        for (int part = 0; part < pixelsPerDot; ++part) {
          // E.g. bit 7 (dotX 1, dotY 3) of the cell in column 3, row 1, with pixelsPerDot 2, inks
          // x 14 and 15 at y 7; only x needs clipping.
          int x = (column * 2 + dotX[dot]) * pixelsPerDot + part;
          int y = row * 4 + dotY[dot];
          if (x < ScreenWidth) screen.bits[y][x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
      }
      at += 3;
    } else {
      // Anything else takes one column: step over a whole UTF-8 character.
      ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    ++column;
  }
  return screen;
}

Tmux::Tmux() {
  static int count = 0;
  // The pid and a per-process counter give each object its own server socket, so parallel test
  // programs and several Tmux objects in one program never share a server.
  socket_ = "kalvextest-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

Tmux::~Tmux() { Run("kill-server"); }

std::string Tmux::Run(const std::string& arguments, int* status) {
  // -f /dev/null keeps any user configuration out. The arguments reach the shell as given, and
  // stderr is dropped.
  return Shell("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null", status);
}

// Targets the session named probe, which the caller creates through Run.
std::string Tmux::Capture() { return Run("capture-pane -p -t probe"); }

std::string Tmux::Modes() {
  return Trimmed(Run("display -p -t probe '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}'"));
}

std::string BetweenSttyChecks(const std::string& command, const std::string& prefix) {
  // The exit status is written before the second stty, so a finished .after file means .status is
  // complete. sleep 60 keeps the shell, and so the pane, alive for its modes to be read.
  return "stty -a >" + prefix + ".before; " + command + "; echo $? >" + prefix + ".status; stty -a >" + prefix +
         ".after; sleep 60";
}

// The redirection creates the file before stty writes to it, so only non-empty content shows the
// second check has finished.
bool SttyChecksDone(const std::string& prefix) { return !ReadFileBytes(prefix + ".after").empty(); }

// Up to two attempts. A window found returns at once with *pid still running. A program that ends
// within 1 s is retried; one still running has been killed by FinishBackground and gets no retry.
std::string StartWithWindow(const std::vector<std::string>& args, const std::vector<std::string>& env,
                            const std::string& logPath, const std::string& display, pid_t* pid) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    *pid = StartBackground(args, env, logPath);
    if (*pid == 0) return "";
    const std::string window = WaitForKalvexWindow(display);
    if (!window.empty()) return window;
    const int status = FinishBackground(*pid, 1000);
    *pid = 0;
    if (status == -1) return "";  // running without a window: no second chance
  }
  return "";
}
