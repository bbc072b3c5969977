/*
 * Checks that typed temperatures in each unit convert to kelvin, and that the two-point
 * calibration gives back both of its reference temperatures within a billionth.
 */
#include "calibrate/calibration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ConversionCase {
  double typed;
  TemperatureUnit unit;
  double kelvin;
};

TEST(ToKelvin, ConvertsEachUnit) {
  // -40 °F is (-40 - 32) * 5 / 9 + 273.15 = 233.15 K; -273.15 °C maps to zero.
  const ConversionCase cases[] = {
      {32.0, Fahrenheit, 273.15}, {212.0, Fahrenheit, 373.15}, {-40.0, Fahrenheit, 233.15},
      {20.0, Celsius, 293.15},    {-273.15, Celsius, 0.0},     {293.15, Kelvin, 293.15},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_NEAR(ToKelvin(c.typed, c.unit), c.kelvin, 1e-9) << c.typed << " unit " << c.unit;
  }
}

// The model kalvex applies, T = m / (ln t - b), must give back both
// reference temperatures from their times.
TEST(ComputeCalibration, LineRunsThroughBothReferencePoints) {
  // The points come in either order, and the third pair has times below 1, where ln t is negative.
  const ReferencePoint pairs[][2] = {
      {{293.15, 5000.0}, {313.15, 2500.0}},
      {{373.15, 812.5}, {273.15, 31000.0}},
      {{250.0, 0.5}, {260.0, 0.25}},
  };
  for (const auto& pair : pairs) {
    const Calibration c = ComputeCalibration(pair[0], pair[1]);
    ASSERT_EQ(c.fault, NoFault);
    EXPECT_FALSE(c.logarithmFailed);
    for (const ReferencePoint& point : pair) {
      EXPECT_NEAR(c.m / (std::log(point.time) - c.b), point.kelvin, 1e-9 * point.kelvin);
    }
  }
}

}  // namespace
