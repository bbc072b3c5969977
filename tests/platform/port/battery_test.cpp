/*
 * Checks ReadBatteryLevel against PAL_BATTERY, a pair "first,second": channel 5 takes the second
 * number and every other channel the first. A level is the raw number times 27, cut to 16 bits,
 * divided by ten with the remainder dropped, plus 157. For raw 53 that is 1431, then 143, then
 * 300. Left unset, the variable gives the levels of raws 53 and 46.
 */
#include "platform/port/battery.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scoped_environment.h"

namespace {
struct LevelCase {
  int raw;
  int level;
};

class BatteryLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(BatteryLevel, FollowsTheSixteenBitFormulaOnBothChannels) {
  std::string raw = std::to_string(GetParam().raw);
  {
    // With 0 on the other channel, that channel must read 157, the formula's floor, which shows
    // that each channel reads only its own number.
    ScopedEnvironment battery("PAL_BATTERY", (raw + ",0").c_str());
    EXPECT_EQ(ReadBatteryLevel(3), GetParam().level);
    EXPECT_EQ(ReadBatteryLevel(5), 157);
  }
  ScopedEnvironment battery("PAL_BATTERY", ("0," + raw).c_str());
  EXPECT_EQ(ReadBatteryLevel(5), GetParam().level);
  EXPECT_EQ(ReadBatteryLevel(3), 157);
}

// 65535 * 27 wraps to 65509 in 16 bits: 6550 + 157.
INSTANTIATE_TEST_SUITE_P(Raw, BatteryLevel,
                         testing::Values(LevelCase{0, 157}, LevelCase{53, 300},
                                         LevelCase{255, 845}, LevelCase{36, 254},
                                         LevelCase{46, 281}, LevelCase{65535, 6707}));

TEST(BatteryLevelChannels, UnsetGivesThreeHundredAndTwoEightyOne) {
  ScopedEnvironment battery("PAL_BATTERY", nullptr);
  EXPECT_EQ(ReadBatteryLevel(3), 300);
  EXPECT_EQ(ReadBatteryLevel(5), 281);
}

TEST(BatteryLevelChannels, AnyChannelButFiveReadsTheFirstValue) {
  ScopedEnvironment battery("PAL_BATTERY", "36,46");
  for (int channel : {0, 1, 3, 4, 6, -5})
    EXPECT_EQ(ReadBatteryLevel(channel), 254) << "channel " << channel;
  EXPECT_EQ(ReadBatteryLevel(5), 281);
}
}  // namespace
