// The monotonic clock in milliseconds, and a plain sleep on it.
#include "platform/base/monotonic_clock.h"

#include <poll.h>

#include <ctime>

#include "platform/base/interrupt_signal.h"

long MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

bool SleepWithoutDisplay(unsigned milliseconds) {
  const long deadline = MonotonicMs() + static_cast<long>(milliseconds);
  for (long left = milliseconds; left > 0 && !Interrupted(); left = deadline - MonotonicMs()) {
    pollfd wake = {WakeDescriptor(), POLLIN, 0};
    if (poll(&wake, 1, static_cast<int>(left)) > 0) DrainWakeUps();
  }
  return !Interrupted();
}
