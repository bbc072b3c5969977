// [Physics] Timing as the programs take it from kalvex.cfg.
#include <gtest/gtest.h>

#include "app/settings_file.h"

// [Physics] Timing's text: "clock" in any case and between blanks times the
// charge; anything else, and no key at all, keeps the count.
TEST(SensorTimingFromText, IsTheClockOnlyWhenItSaysSo) {
  const struct {
    const char* text;
    SensorTiming timing;
  } cases[] = {
      {"clock", SensorTiming::Clock},   {" CLOCK ", SensorTiming::Clock},
      {"count", SensorTiming::Count},   {"clocks", SensorTiming::Count},
      {"clock now", SensorTiming::Count}, {"", SensorTiming::Count},
      {nullptr, SensorTiming::Count},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SensorTimingFromText(c.text), c.timing) << (c.text != nullptr ? c.text : "(none)");
}
