/*
 * Hands out the keys that a service's input pump queues, calling the pump only while the queue is
 * empty. Both kinds of wait end once the service saw an end of input or an ending signal came.
 */
#include "platform/display/private/key_queue.h"

#include "platform/display/display_service.h"
#include "platform/base/interrupt_signal.h"
#include "platform/base/monotonic_clock.h"

bool EndRequested(const KeyQueue& queue) { return queue.endRequested || Interrupted(); }

int TakeQueuedKey(KeyQueue& queue, void (*waitForInput)()) {
  for (;;) {
    // The end is checked before the queue, so keys still queued are never handed out after it.
    if (EndRequested(queue)) return KeyEndOfInput;
    if (!queue.ready.empty()) {
      const uint16_t word = queue.ready.front();
      queue.ready.pop_front();
      return word;
    }
    waitForInput();
  }
}

bool WaitQueueingKeys(KeyQueue& queue, unsigned milliseconds, void (*waitForInput)(long leftMs)) {
  const long deadline = MonotonicMs() + static_cast<long>(milliseconds);
  long left = milliseconds;
  // This is a do-while, so even a 0 ms sleep pumps once and takes in what came.
  do {
    waitForInput(left);
    left = deadline - MonotonicMs();
  } while (left > 0 && !EndRequested(queue));
  return !EndRequested(queue);
}
