// The monotonic clock in milliseconds, and a plain sleep on it.
#include "platform/base/monotonic_clock.h"

#include <poll.h>

#include <cerrno>
#include <ctime>

#include "platform/base/interrupt_signal.h"

long MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Sub-millisecond nanoseconds are truncated: 2 s and 999999999 ns give 2999.
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

double MonotonicMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void SleepMicroseconds(double microseconds) {
  // The negated test also returns at once for NaN, zero and negative durations.
  if (!(microseconds > 0)) return;
  const double end = MonotonicMicroseconds() + microseconds;
  timespec until;
  until.tv_sec = static_cast<time_t>(end / 1e6);
  until.tv_nsec = static_cast<long>((end - static_cast<double>(until.tv_sec) * 1e6) * 1e3);
  // Rounding in the double arithmetic can reach 1e9 nanoseconds, which clock_nanosleep rejects, so
  // the value is capped just below it.
  if (until.tv_nsec >= 1000000000L) until.tv_nsec = 999999999L;
  // The deadline is absolute, so each restart after EINTR sleeps only the time that is left.
  // clock_nanosleep returns its error number directly.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

bool SleepWithoutDisplay(unsigned milliseconds) {
  const long deadline = MonotonicMs() + static_cast<long>(milliseconds);
  // left is measured again from the fixed deadline, so wake-ups from other signals never lengthen
  // the wait.
  for (long left = milliseconds; left > 0 && !Interrupted(); left = deadline - MonotonicMs()) {
    pollfd wake = {WakeDescriptor(), POLLIN, 0};
    // Draining makes the descriptor block again, so the next poll really waits.
    if (poll(&wake, 1, static_cast<int>(left)) > 0) DrainWakeUps();
  }
  return !Interrupted();
}
