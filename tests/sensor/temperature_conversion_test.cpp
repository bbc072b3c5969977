#include "sensor/temperature_conversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
TEST(TemperatureConversion, LevelsOfThreeHundredAndTwoEightyOne) {
  double x = SupplyLogFactor(300, 281);
  EXPECT_NEAR(x, -0.2120181, 5e-8);
  double t = NormalisedTime(1000.0, x);
  EXPECT_NEAR(t, 4716.579, 5e-4);
  EXPECT_NEAR(CelsiusFromNormalisedTime(t, 4000, -6), 3.497, 5e-4);
  EXPECT_EQ(std::round(NormalisedTime(90000000.0, x)), 424492136.0);
}

TEST(TemperatureConversion, TimeDoesNotDependOnTheSupply) {
  // The same network at 5.81 V and at 3.14 V: the counts differ, t does not.
  double tau = 4716.579;
  for (int levels : {157, 300, 845}) {
    double x = SupplyLogFactor(levels, levels);
    EXPECT_NEAR(NormalisedTime(tau * -x, x), tau, 1e-9);
  }
}
}  // namespace
