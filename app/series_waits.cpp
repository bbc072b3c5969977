#include "app/series_waits.h"

#include "platform/display/screen_session.h"
#include "platform/kit/screen_kit.h"

int SeriesWaitCalls(int16_t delay, uint16_t calls[MaxSeriesWaitCalls]) {
  // A negative remainder would become a wait of about a minute in the
  // unsigned millisecond count.
  if (delay < 0) return 0;
  int count = 0;
  calls[count++] = static_cast<uint16_t>((delay % 60) * 1000);
  for (int minute = 0; minute < (delay - delay % 60) / 60; ++minute) calls[count++] = 60000;
  return count;
}

void WaitBetweenReadings(int16_t delay) {
  uint16_t calls[MaxSeriesWaitCalls];
  int count = SeriesWaitCalls(delay, calls);
  for (int i = 0; i < count; ++i) PauseMs(calls[i]);
}
