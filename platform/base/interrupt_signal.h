// The signals that end the program (SIGINT, SIGTERM, SIGHUP), the same in
// every display service: the handler only notes the first one and wakes the
// service's wait, and the program ends at the next key wanted or within a
// wait, never half-way through a write, with PAL_SNAPSHOT written and the
// display given back.
#pragma once

// Starts watching the ending signals, once per run; a signal the caller
// ignores (nohup, a batch file's parent) stays ignored.
void WatchInterrupt();
// True once an ending signal came.
bool Interrupted();
// Ends the process by the ending signal that came, when that is SIGTERM or
// SIGHUP; returns otherwise. For the end of a program's run, after the
// display was given back.
void RaiseEndingSignal();
// A descriptor that turns readable when a signal wants the waiting service
// to look (an ending signal, or WakeFromSignal); -1 before WatchInterrupt.
int WakeDescriptor();
// Takes the pending wake-ups, so that the descriptor blocks again.
void DrainWakeUps();
// Async-signal-safe: makes the wake descriptor readable.
void WakeFromSignal();
