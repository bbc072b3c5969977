#include "platform/display/interrupt_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {
volatile sig_atomic_t interrupted = 0;
int wakeRead = -1;
int wakeWrite = -1;

void OnInterrupt(int) {
  interrupted = 1;
  WakeFromSignal();
}
}  // namespace

void WatchInterrupt() {
  if (wakeRead >= 0) return;
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = wake[0];
  wakeWrite = wake[1];
  struct sigaction previous = {};
  sigaction(SIGINT, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return interrupted != 0; }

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
