// Time for the display services' waits: a clock no one can set back.
#pragma once

// Milliseconds since an arbitrary start.
long MonotonicMs();
// Sleeps that long, also when other signals come meanwhile; false, cut
// short, once an ending signal came (interrupt_signal.h).
bool SleepWithoutDisplay(unsigned milliseconds);
