// Time for the display services' waits: a clock no one can set back.
#pragma once

// Milliseconds since an arbitrary start.
long MonotonicMs();
// Sleeps that long, also when signals come meanwhile.
void SleepWithoutDisplay(unsigned milliseconds);
