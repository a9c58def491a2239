// Named eases against the easing equations at chosen points, and their ends.
#include <gtest/gtest.h>

#include "platform/tween/ease.h"

namespace platform {
namespace {

// The list is written by hand, so an ease added to the enum is not checked for its ends and
// clamping until it is entered here as well.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

// One expected result: the ease, the progress from 0 to 1 and the value of the equation there. The
// default overshoot applies, as the test passes none.
struct Point {
  Ease ease;
  float t;
  float expected;
};

// Worked out by hand from the equations.
constexpr Point kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    {Ease::InBack, 0.5f, -0.08769750f},
    {Ease::OutBack, 0.5f, 1.08769750f},
    {Ease::InOutBack, 0.25f, -0.09968184f},
    {Ease::InOutBack, 0.75f, 1.09968184f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

// The halves of an in-out ease are scaled copies of the single forms: InOutQuad at 0.25 is 2 *
// 0.0625 = 0.125. InExpo at 0.5 is 2 to the power of -5, or 0.03125, and InBounce at 0.5 is 1
// minus OutBounce there, 1 - 0.765625 = 0.234375.
TEST(EaseTest, ValuesAtChosenPoints) {
  // The tolerance leaves room for single-precision rounding in the sine, root and power functions.
  for (const Point& p : kPoints)
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 2e-6f) << EaseName(p.ease) << " at " << p.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsProgress) {
  for (Ease e : kAllEases) {
    EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6f) << EaseName(e);
    EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6f) << EaseName(e);
    // The ends above allow for rounding, but these comparisons are exact: progress outside 0 to 1
    // is clamped first, so both calls compute with the same number.
    EXPECT_EQ(EaseValue(e, -3.0f), EaseValue(e, 0.0f)) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 7.0f), EaseValue(e, 1.0f)) << EaseName(e);
  }
}

// Turning an in-out curve half round its middle point gives the same curve, so the values at t and
// 1 - t add up to 1. InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
TEST(EaseTest, InOutFormsAreSymmetric) {
  for (Ease e :
       {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
    // Each t lies below one half, so the pair compares the first formula of the ease with the
    // second.
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-5f) << EaseName(e) << " " << t;
  }
}

TEST(EaseTest, OvershootShapesTheBackFamily) {
  // InBack is (c + 1)t^3 - c t^2 for overshoot c. With c = 0 only t^3 is left, which is 0.125 at
  // one half.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);  // plain cubic
  // Early in the curve the subtracted part outweighs the cube, so a larger overshoot than the
  // default must dip lower.
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f, 3.0f), EaseValue(Ease::InBack, 0.3f));
  // OutBack is InBack mirrored, so without overshoot it gives 1 - 0.125 = 0.875.
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
}

}  // namespace
}  // namespace platform
