// The terminal display: the controlling terminal in raw mode on its
// alternate screen, the framebuffer drawn as braille cells, keys read
// through terminfo. The terminal is restored on stop, on exit(), on SIGQUIT
// and while stopped (SIGTSTP, or Ctrl-Z typed, which raw mode leaves to the
// program): SIGCONT takes raw mode and the whole picture back. SIGINT,
// SIGTERM and SIGHUP end the program through its own end
// (interrupt_signal.h), which stops the service.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/private/braille_cells.h"
#include "platform/display/private/display_choice.h"
#include "platform/display/display_service.h"
#include "platform/base/interrupt_signal.h"
#include "platform/display/private/key_queue.h"
#include "platform/base/monotonic_clock.h"
#include "platform/display/private/terminal_keys.h"
#include "platform/display/private/terminfo_access.h"

namespace {

constexpr int InputFd = 0;
constexpr int OutputFd = 1;
// How long a lone ESC waits for the rest of a key sequence.
constexpr long EscapeWaitMs = 50;

// What signal handlers may touch: plain data set up before they are installed.
struct SignalShared {
  termios saved;
  termios raw;
  char enter[256];
  size_t enterLength;
  char leave[256];
  size_t leaveLength;
  volatile sig_atomic_t running;  // the service holds the terminal, stopped or not
  volatile sig_atomic_t inRawMode;
  volatile sig_atomic_t resized;  // also: continued, the picture is to be drawn anew
  struct sigaction onSuspend;
};
SignalShared shared = {};

struct TerminalState {
  bool running = false;
  KeySequenceTable keys;
  std::string pending;  // bytes read but not yet a key
  long lastByteMs = 0;
  KeyQueue queue;
  BrailleLayout layout;
  int columns = 0;
  int rows = 0;
  bool redrawAll = true;
  std::vector<uint8_t> shown;  // the cells the terminal shows now
  Framebuffer lastScreen = {};
  bool presented = false;
  struct sigaction previous[4];
};
TerminalState state;

// SIGTERM and SIGHUP end the program through its own end (interrupt_signal.h),
// which gives the terminal back; SIGQUIT ends it here and now.
constexpr int HandledSignals[4] = {SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(OutputFd, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out = {OutputFd, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (written < 0 && errno != EINTR) {
      return;  // the terminal is gone: nothing more to show
    }
  }
}

void WriteText(const std::string& text) { WriteAll(text.data(), text.size()); }

// Async-signal-safe writes of the prepared texts.
void WriteFromSignal(const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t written = write(OutputFd, bytes + done, length - done);
    if (written <= 0 && errno != EINTR) break;
    if (written > 0) done += static_cast<size_t>(written);
  }
}

// Async-signal-safe: leaves the alternate screen and restores termios.
void RestoreFromSignal() {
  if (!shared.inRawMode) return;
  shared.inRawMode = 0;
  WriteFromSignal(shared.leave, shared.leaveLength);
  tcsetattr(InputFd, TCSANOW, &shared.saved);
}

void OnQuit(int signalNumber) {
  RestoreFromSignal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);  // delivered with its default action once this returns
}

void OnResize(int) {
  shared.resized = 1;
  WakeFromSignal();
}

// Async-signal-safe: raw mode and the alternate screen again, and the whole
// picture at the next chance.
void TakeBackFromSignal() {
  if (!shared.running) return;
  tcsetattr(InputFd, TCSANOW, &shared.raw);
  WriteFromSignal(shared.enter, shared.enterLength);
  shared.inRawMode = 1;
  shared.resized = 1;
  WakeFromSignal();
}

// Ctrl-Z from a shell's job control, or kill -TSTP: the terminal is given
// back while the program is stopped. Without a job-control shell above it
// the kernel discards the stop, and the program takes the terminal back at
// once.
void OnSuspend(int) {
  const int saved = errno;
  RestoreFromSignal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);  // stopped here until SIGCONT
  sigaction(SIGTSTP, &shared.onSuspend, nullptr);
  TakeBackFromSignal();
  errno = saved;
}

// Ctrl-Z typed, which raw mode keeps the terminal from turning into SIGTSTP:
// the terminal is given back while the program still owns it (the shell
// takes it as soon as the job stops), then the whole job is stopped as the
// terminal would stop it, and OnSuspend waits for SIGCONT. Where SIGTSTP is
// ignored (nohup), nothing stops.
void StopJob() {
  if (shared.onSuspend.sa_handler != OnSuspend) return;
  RestoreFromSignal();
  kill(0, SIGTSTP);
}

// Also after SIGSTOP, when the shell may have set its own modes meanwhile.
void OnContinue(int) {
  const int saved = errno;
  TakeBackFromSignal();
  errno = saved;
}

void InstallHandlers() {
  void (*handlers[4])(int) = {OnQuit, OnResize, OnSuspend, OnContinue};
  for (int index = 0; index < 4; ++index) {
    sigaction(HandledSignals[index], nullptr, &state.previous[index]);
    // A signal the caller ignores (nohup) stays ignored.
    if (state.previous[index].sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = handlers[index];
    sigemptyset(&action.sa_mask);
    for (int other : HandledSignals) sigaddset(&action.sa_mask, other);
    if (HandledSignals[index] == SIGTSTP) shared.onSuspend = action;
    sigaction(HandledSignals[index], &action, nullptr);
  }
}

void RemoveHandlers() {
  for (int index = 0; index < 4; ++index) sigaction(HandledSignals[index], &state.previous[index], nullptr);
}

void MeasureTerminal() {
  winsize size = {};
  if (ioctl(OutputFd, TIOCGWINSZ, &size) != 0) size = {};
  state.columns = size.ws_col;
  state.rows = size.ws_row;
  state.layout = ChooseBrailleLayout(state.columns, state.rows);
  state.redrawAll = true;
}

void ShowTooSmallNotice(std::string* out) {
  char notice[128];
  int length = std::snprintf(notice, sizeof notice,
                             "Kalvex needs a terminal of at least %d x %d characters (this one is %d x %d).",
                             BrailleHalfColumns, BrailleRows, state.columns, state.rows);
  size_t shown = static_cast<size_t>(length);
  if (state.columns > 0 && shown > static_cast<size_t>(state.columns)) shown = static_cast<size_t>(state.columns);
  out->append(notice, shown);
}

void Draw() {
  std::string out;
  if (state.redrawAll) {
    out = "\x1b[H\x1b[2J";
    state.shown.clear();
    if (state.layout.columns == 0) ShowTooSmallNotice(&out);
    state.redrawAll = false;
  }
  if (state.layout.columns != 0 && state.presented) {
    AppendCellChanges(CellsFromFramebuffer(state.lastScreen, state.layout), state.layout.columns,
                      &state.shown, &out);
  }
  WriteText(out);
}

// After a resize or a stop, the terminal shows something else: true when
// the next Draw sends the whole picture.
bool MeasureAgainIfResized() {
  if (!shared.resized) return false;
  shared.resized = 0;
  MeasureTerminal();
  return true;
}

void DecodePending(bool timedOut) {
  while (!state.pending.empty()) {
    uint16_t word = 0;
    size_t used = 0;
    KeyDecode result = DecodeTerminalKey(state.keys, state.pending, timedOut, &word, &used);
    if (result == KeyDecode::NeedMore) return;
    if (result == KeyDecode::Key) state.queue.ready.push_back(word);
    if (result == KeyDecode::EndInput) state.queue.endRequested = true;
    if (result == KeyDecode::Suspend) StopJob();
    state.pending.erase(0, used);
  }
}

// Waits up to timeoutMs (-1: until something happens) for input, a resize
// or Ctrl-C, and handles what came.
void PumpInput(long timeoutMs) {
  long wait = timeoutMs;
  if (!state.pending.empty()) {
    long escapeLeft = state.lastByteMs + EscapeWaitMs - MonotonicMs();
    if (escapeLeft < 0) escapeLeft = 0;
    if (wait < 0 || escapeLeft < wait) wait = escapeLeft;
  }
  pollfd watched[2] = {{InputFd, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  int ready = poll(watched, 2, static_cast<int>(wait));
  if (ready > 0 && (watched[1].revents & POLLIN)) DrainWakeUps();
  if (MeasureAgainIfResized()) Draw();
  if (ready > 0 && (watched[0].revents & POLLIN)) {
    char bytes[4096];
    ssize_t count = read(InputFd, bytes, sizeof bytes);
    if (count > 0) {
      state.pending.append(bytes, static_cast<size_t>(count));
      state.lastByteMs = MonotonicMs();
    }
  }
  if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    state.queue.endRequested = true;  // the terminal went away
  }
  DecodePending(false);
  if (!state.pending.empty() && MonotonicMs() - state.lastByteMs >= EscapeWaitMs) DecodePending(true);
}

void Stop() {
  if (!state.running) return;
  state.running = false;
  shared.running = 0;
  if (shared.inRawMode) WriteAll(shared.leave, shared.leaveLength);
  shared.inRawMode = 0;
  tcsetattr(InputFd, TCSANOW, &shared.saved);
  RemoveHandlers();
  state.pending.clear();
}

void StopAtExit() { Stop(); }

// The texts that take and give back the terminal, ready for the signal
// handlers: alternate screen, keypad keys in the form terminfo names, no
// cursor, no wrap at the last column; and back.
void PrepareTexts() {
  std::string enter = TerminfoString("smcup", "\x1b[?1049h") + TerminfoString("smkx", "") +
                      TerminfoString("civis", "\x1b[?25l") + "\x1b[?7l";
  if (enter.size() > sizeof shared.enter) enter = "\x1b[?1049h\x1b[?25l\x1b[?7l";
  std::memcpy(shared.enter, enter.data(), enter.size());
  shared.enterLength = enter.size();
  std::string leave = "\x1b[?7h" + TerminfoString("rmkx", "") + TerminfoString("cnorm", "\x1b[?25h") +
                      TerminfoString("rmcup", "\x1b[?1049l");
  if (leave.size() > sizeof shared.leave) leave = "\x1b[?7h\x1b[?25h\x1b[?1049l";
  std::memcpy(shared.leave, leave.data(), leave.size());
  shared.leaveLength = leave.size();
}

Failure Start() {
  if (state.running) return Failure{};
  if (!isatty(InputFd) || !isatty(OutputFd)) return Failure(FailureWhat::DisplayNotTerminal, 0, "");
  termios saved;
  if (tcgetattr(InputFd, &saved) != 0) return Failure(FailureWhat::DisplayTerminalModes, errno, "");
  WatchInterrupt();
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(StopAtExit) == 0;

  LoadTerminfo(OutputFd);
  state.keys = TerminfoKeySequences();
  shared.saved = saved;
  PrepareTexts();
  shared.resized = 0;
  state.presented = false;

  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  shared.raw = raw;
  shared.running = 1;
  InstallHandlers();
  shared.inRawMode = 1;
  tcsetattr(InputFd, TCSANOW, &raw);
  state.running = true;
  WriteAll(shared.enter, shared.enterLength);
  MeasureTerminal();
  Draw();
  return Failure{};
}

void Present(const Framebuffer& screen) {
  if (!state.running) return;
  state.lastScreen = screen;
  state.presented = true;
  MeasureAgainIfResized();
  Draw();
}

int WaitKey() {
  if (!state.running) return KeyEndOfInput;
  return TakeQueuedKey(state.queue, [] { PumpInput(-1); });
}

bool SleepMs(unsigned milliseconds) {
  if (!state.running) return SleepWithoutDisplay(milliseconds);
  return WaitQueueingKeys(state.queue, milliseconds, PumpInput);
}

}  // namespace

const DisplayService& TerminalDisplay() {
  static const DisplayService service{"terminal", Start, Stop, Present, WaitKey, SleepMs};
  return service;
}
