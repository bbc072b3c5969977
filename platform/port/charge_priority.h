// A real-time scheduling priority for the few milliseconds of a timed
// charge, so that the process is not preempted at the edges it stamps.
// Taken where the process may (root, CAP_SYS_NICE, or an RLIMIT_RTPRIO
// above 0), silently not where it may not: readings are good without it,
// only more of their charges are retried under load.
#pragma once

// Raises the calling thread to SCHED_FIFO; true when it did.
bool RaiseChargePriority();
// Back to the scheduling the thread had; nothing when nothing was raised.
void DropChargePriority();
