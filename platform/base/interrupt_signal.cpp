#include "platform/base/interrupt_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {
constexpr int EndingSignalCount = 3;
constexpr int EndingSignals[EndingSignalCount] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t endingSignal = 0;
int wakeRead = -1;
int wakeWrite = -1;

struct sigaction previousActions[EndingSignalCount];
bool watching[EndingSignalCount] = {};

void OnEndingSignal(int signalNumber) {
  if (endingSignal == 0) endingSignal = signalNumber;
  WakeFromSignal();
}

// Once the program is ending there is no wait left to end in: a signal then
// ends it at once, as before the watch (also during a sanitizer's leak check,
// which a caught SIGHUP would leave waiting for ever).
void StopWatching() {
  for (int index = 0; index < EndingSignalCount; ++index)
    if (watching[index]) sigaction(EndingSignals[index], &previousActions[index], nullptr);
}
}  // namespace

void WatchInterrupt() {
  if (wakeRead >= 0) return;
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = wake[0];
  wakeWrite = wake[1];
  for (int index = 0; index < EndingSignalCount; ++index) {
    sigaction(EndingSignals[index], nullptr, &previousActions[index]);
    if (previousActions[index].sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(EndingSignals[index], &action, nullptr);
    watching[index] = true;
  }
  std::atexit(StopWatching);
}

bool Interrupted() { return endingSignal != 0; }


void RaiseEndingSignal() {
  const int signalNumber = endingSignal;
  if (signalNumber != SIGTERM && signalNumber != SIGHUP) return;
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
  std::_Exit(128 + signalNumber);  // only if the signal is blocked
}

int WakeDescriptor() { return wakeRead; }

void DrainWakeUps() {
  char drain[64];
  while (wakeRead >= 0 && read(wakeRead, drain, sizeof drain) > 0) {
  }
}

void WakeFromSignal() {
  if (wakeWrite < 0) return;
  const int saved = errno;
  const char byte = 0;
  if (write(wakeWrite, &byte, 1) < 0) {
    // The pipe is full: a wake-up is pending already.
  }
  errno = saved;
}
