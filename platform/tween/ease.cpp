/*
 * Turns linear progress into eased progress. EaseValue clamps its input and evaluates one closed
 * formula per ease, with no state between calls; the power and bounce eases share the helpers
 * above it. The elastic and back eases may leave the range 0 to 1 on the way, and overshoot
 * matters to the back eases only. EaseName relies on its table following the order of the enum.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas with the same steepness, each shifted to its own low point. The added constants
// make neighbours meet at 1: at t = 2/d the second arc gives 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 +
// 0.75. Changing n, d or one offset alone opens a jump.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Pow(float x, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

// The in, out and in-out forms of t^n.
float InPow(float t, int n) {
  return Pow(t, n);
}
float OutPow(float t, int n) {
  return 1.0f - Pow(1.0f - t, n);
}
float InOutPow(float t, int n) {
  // Both halves give 0.5 at the middle. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75
  // gives 1 - 0.25 / 2 = 0.875.
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot) {
  // The circular eases depend on this: beyond 1, InCirc would take the root of a negative number.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // The power alone gives 2^-10 at t = 0, about 0.001, so the start is set to exactly 0.
      // OutExpo does the same at its end.
      return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::InElastic: {
      // The formula does not land exactly on both ends, so they are returned directly; the other
      // elastic eases do likewise.
      if (t == 0.0f || t == 1.0f) return t;
      constexpr float c = 2.0f * kPi / 3.0f;
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    }
    case Ease::OutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      constexpr float c = 2.0f * kPi / 3.0f;
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      constexpr float c = 2.0f * kPi / 4.5f;
      // Shared by both halves. At t = 0.5 the angle is a quarter turn below zero and s is -1, so
      // both branches give 0.5.
      const float s = std::sin((20.0f * t - 11.125f) * c);
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                      : std::exp2(-20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }
    case Ease::InBack:
      // A positive overshoot dips below 0 first: with overshoot 2, t = 0.5 gives 0.375 - 0.5 =
      // -0.125.
      return (overshoot + 1.0f) * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutBack: {
      // Whatever the value of s, it cancels out at t = 0.5, where both halves give 0.5.
      const float s = overshoot * 1.525f;
      if (t < 0.5f) return (4.0f * t * t * ((s + 1.0f) * 2.0f * t - s)) / 2.0f;
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
      // The out form turned around in both time and value; InOutBounce joins the two at half size.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that matches no case; it is treated as linear.
  return t;
}

const char* EaseName(Ease ease) {
  static constexpr const char* kNames[] = {
      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
      "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
      "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
      "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
      "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
      "InOutBounce",
  };
  // Catches a table whose length no longer fits the enum, but not names in the wrong order.
  static_assert(std::size(kNames) == static_cast<size_t>(Ease::InOutBounce) + 1);
  const auto index = static_cast<size_t>(ease);
  return index < std::size(kNames) ? kNames[index] : "Unknown";
}

}  // namespace platform
