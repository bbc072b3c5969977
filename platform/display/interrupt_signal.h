// Ctrl-C as a signal (SIGINT), the same in every display service: the
// handler only notes it and wakes the service's wait, and the program ends
// at the next key wanted or within a wait, never half-way through a write.
#pragma once

// Starts watching SIGINT, once per run; a SIGINT the caller ignores (nohup,
// a batch file's parent) stays ignored.
void WatchInterrupt();
// True once SIGINT came.
bool Interrupted();
// A descriptor that turns readable when a signal wants the waiting service
// to look (SIGINT, or WakeFromSignal); -1 before WatchInterrupt.
int WakeDescriptor();
// Takes the pending wake-ups, so that the descriptor blocks again.
void DrainWakeUps();
// Async-signal-safe: makes the wake descriptor readable.
void WakeFromSignal();
