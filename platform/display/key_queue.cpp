#include "platform/display/key_queue.h"

#include "platform/display/display_service.h"
#include "platform/display/interrupt_signal.h"

bool EndRequested(const KeyQueue& queue) { return queue.endRequested || Interrupted(); }

int TakeQueuedKey(KeyQueue& queue, void (*waitForInput)()) {
  for (;;) {
    if (EndRequested(queue)) return KeyEndOfInput;
    if (!queue.ready.empty()) {
      const uint16_t word = queue.ready.front();
      queue.ready.pop_front();
      return word;
    }
    waitForInput();
  }
}
