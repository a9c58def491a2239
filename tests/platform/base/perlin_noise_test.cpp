// Gradient noise: within [0, 1], 0.5 on whole-number points, smooth between them, and not flat.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/perlin_noise.h"

namespace platform {
namespace {

TEST(PerlinNoiseTest, StaysInRangeIsSmoothAndVaries) {
  float lowest = 1, highest = 0, largestStep = 0;
  float previous = PerlinNoise(0, 0);
  for (int i = 1; i <= 20000; ++i) {
    // t runs from -36.99 to 163 in steps of 0.01, so negative coordinates and many cell borders
    // are crossed.
    const float t = static_cast<float>(i) * 0.01f - 37.0f;
    const float v = PerlinNoise(t, t);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    // The first sample is skipped because `previous` then holds the noise at 0, far from -36.99,
    // and that jump says nothing about smoothness.
    if (i > 1) largestStep = std::max(largestStep, std::abs(v - previous));
    previous = v;
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_LT(lowest, 0.3f) << "the noise is not flat";
  EXPECT_GT(highest, 0.7f);
  EXPECT_LT(largestStep, 0.05f) << "small steps in, small steps out";
  for (float whole : {0.0f, 3.0f, -12.0f, 511.0f}) EXPECT_FLOAT_EQ(PerlinNoise(whole, whole), 0.5f);
  EXPECT_EQ(PerlinNoise(12.34f, 56.78f), PerlinNoise(12.34f, 56.78f));
  // NaN must give the middle value 0.5, not spread to the caller.
  EXPECT_FLOAT_EQ(PerlinNoise(std::nanf(""), 1), 0.5f) << "no NaN out";
}

}  // namespace
}  // namespace platform
