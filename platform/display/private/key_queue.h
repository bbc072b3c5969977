// The keys a display service has read but not handed out, and whether the
// user asked to end (window closed, Ctrl-C, the key script's end). In the
// window and the terminal both outlive a stop
// and start of the service: the plot hand-off keeps them, as the palmtop's
// keyboard buffer kept keys while it left graphics mode.
#pragma once
#include <cstdint>
#include <deque>

struct KeyQueue {
  std::deque<uint16_t> ready;
  bool endRequested = false;
};

// True once the user asked to end: by a key or event the service read, or
// by an ending signal (interrupt_signal.h).
bool EndRequested(const KeyQueue& queue);
// The next key word, with waitForInput() called until there is one; the
// display service's KeyEndOfInput once the user asked to end.
int TakeQueuedKey(KeyQueue& queue, void (*waitForInput)());
// Waits `milliseconds` (at least one call) with waitForInput(leftMs), which
// waits at most that long and queues what came, so that keys pressed
// meanwhile are kept. False, at once, when the user asked to end.
bool WaitQueueingKeys(KeyQueue& queue, unsigned milliseconds, void (*waitForInput)(long leftMs));
