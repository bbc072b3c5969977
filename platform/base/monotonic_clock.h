// Time for the display services' waits: a clock no one can set back.
#pragma once

// Milliseconds since an arbitrary start.
long MonotonicMs();
// Microseconds since the same start, to the clock's resolution.
double MonotonicMicroseconds();
// Sleeps that many microseconds of the monotonic clock, to the end, through
// signals; for waits of a sensor's discharge (milliseconds to seconds).
void SleepMicroseconds(double microseconds);
// Sleeps that long, also when other signals come meanwhile; false, cut
// short, once an ending signal came (interrupt_signal.h).
bool SleepWithoutDisplay(unsigned milliseconds);
