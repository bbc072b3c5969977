// Time for the display services' waits: a clock no one can set back.
#pragma once

// Milliseconds since an arbitrary start.
long MonotonicMs();
// Sleeps that long, also when other signals come meanwhile; false, cut
// short, once SIGINT came.
bool SleepWithoutDisplay(unsigned milliseconds);
