#include "platform/display/key_queue.h"

#include "platform/display/display_service.h"

int TakeQueuedKey(KeyQueue& queue, void (*waitForInput)()) {
  for (;;) {
    if (queue.endRequested) return KeyEndOfInput;
    if (!queue.ready.empty()) {
      const uint16_t word = queue.ready.front();
      queue.ready.pop_front();
      return word;
    }
    waitForInput();
  }
}
