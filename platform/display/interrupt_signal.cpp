/*
 * Notes SIGINT, SIGTERM and SIGHUP in a flag and wakes a waiting service through a non-blocking
 * self-pipe whose read end the services poll beside their input. Until WatchInterrupt has made the
 * pipe, WakeFromSignal does nothing and WakeDescriptor gives -1.
 */
#include "platform/display/interrupt_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t endingSignal = 0;
int wakeRead = -1;
int wakeWrite = -1;

void OnEndingSignal(int signalNumber) {
  // Only the first ending signal is kept; a later one still wakes the wait.
  if (endingSignal == 0) endingSignal = signalNumber;
  WakeFromSignal();
}
}  // namespace

void WatchInterrupt() {
  if (wakeRead >= 0) return;
  int wake[2];
  // On failure no handler is installed and wakeRead stays -1, so a later call tries again.
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = wake[0];
  wakeWrite = wake[1];
  for (int signalNumber : EndingSignals) {
    struct sigaction previous = {};
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
  }
}

bool Interrupted() { return endingSignal != 0; }

int EndingSignal() { return endingSignal; }

void RaiseEndingSignal() {
  const int signalNumber = endingSignal;
  // SIGINT, or no signal at all, returns to the caller; for SIGTERM (15) the default action ends
  // the process.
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
  // The handler may interrupt code that is about to read errno, so it is put back.
  const int saved = errno;
  const char byte = 0;
  if (write(wakeWrite, &byte, 1) < 0) {
    // The pipe is full: a wake-up is pending already.
  }
  errno = saved;
}
