// Keyframe curves: Hermite segments, held ends, steps, key order.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/tween/animation_curve.h"

namespace platform {
namespace {

TEST(AnimationCurveTest, LinearAndEaseInOutBetweenTwoKeys) {
  // The arguments are start time, start value, end time and end value. The slope is 4 / 2 = 2, so
  // time 0.5 gives 1 and time 1.5 gives 3.
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 0.7f).Evaluate(0.4f), 0.7f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
  // Value 0 at both keys, slope 1 leaving the first and arriving at the second: s(1-s)^2 - s^2(1-s)
  // scaled by the span.
  const AnimationCurve curve({{0, 0, 0, 1}, {2, 0, 1, 0}});
  // Time 0.5 on a segment 2 long is a quarter of the way. The expected value is 2 * 0.140625 - 2 *
  // 0.046875 = 0.1875.
  const float s = 0.25f;
  const float expected = 2 * (s * (1 - s) * (1 - s)) + 2 * (s * s * s - s * s);
  EXPECT_NEAR(curve.Evaluate(0.5f), expected, 1e-6f);
}

TEST(AnimationCurveTest, HoldsEndValuesOutsideItsKeys) {
  const AnimationCurve curve = AnimationCurve::Linear(1, 2, 3, 6);
  EXPECT_EQ(curve.Evaluate(-5), 2.0f);
  EXPECT_EQ(curve.Evaluate(1), 2.0f);
  EXPECT_EQ(curve.Evaluate(3), 6.0f);
  EXPECT_EQ(curve.Evaluate(100), 6.0f);
  // NaN belongs to no segment, since each comparison with it is false; the curve answers with its
  // first value.
  EXPECT_EQ(curve.Evaluate(std::nanf("")), 2.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  // A single key has no segment, so its value holds at all times.
  EXPECT_EQ(AnimationCurve({{0.5f, 9, 0, 0}}).Evaluate(0.1f), 9.0f);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  // The infinite slope leaves the first key, so its value is held right up to the time of the next
  // one, without a blend.
  const AnimationCurve curve({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(curve.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrderAndReplacedAtTheSameTime) {
  // The keys are given in the wrong order on purpose; the constructor has to sort them.
  AnimationCurve curve({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.AddKey(0.5f, 3), 1);
  // A second key at 0.5 takes the place of the first at index 1, which is why the length below is
  // 3 and not 4.
  EXPECT_EQ(curve.AddKey(0.5f, 4), 1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.Evaluate(0.5f), 4.0f);
}

}  // namespace
}  // namespace platform
