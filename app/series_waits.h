// The wait between two readings of a series, as PauseMs calls.
#pragma once
#include <cstdint>

constexpr int MaxSeriesWaitCalls = 1 + 546;  // 32767 s: the remainder, then whole minutes

// Fills `calls` with the milliseconds of each PauseMs call for `delay`
// seconds and returns how many there are: (delay mod 60) * 1000, then 60000
// for each whole minute. A negative delay waits nothing.
int SeriesWaitCalls(int16_t delay, uint16_t calls[MaxSeriesWaitCalls]);
// Waits as SeriesWaitCalls says.
void WaitBetweenReadings(int16_t delay);
