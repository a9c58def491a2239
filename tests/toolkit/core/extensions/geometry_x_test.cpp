// Vectors, rotations, rectangles, layer masks, timers and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/clock.h"
#include "platform/base/color.h"

#include "platform/base/log.h"
#include "platform/physics/collision.h"

#include "toolkit/core/extensions/collision_x.h"
#include "toolkit/core/extensions/color_extensions.h"
#include "toolkit/core/extensions/layer_mask_x.h"
#include "toolkit/core/extensions/quaternion_x.h"
#include "toolkit/core/extensions/random_source.h"
#include "toolkit/core/extensions/rect_x.h"
#include "toolkit/core/extensions/time_x.h"
#include "toolkit/core/extensions/vector_x.h"

namespace {

using namespace VantoraTools::Core::Extensions;

// Hands out scripted values in [-1, 1] scaled into the asked range, in order.
class ScriptedRandom final : public RandomSource {
 public:
  // A test passes exactly as many values as the helper under test will draw, counted over every
  // call that shares this instance.
  explicit ScriptedRandom(std::vector<float> unitValues) : m_values(std::move(unitValues)) {}
  float Range(float min, float max) override {
    // at() throws std::out_of_range once the script is used up, so a helper that draws more often
    // than expected fails its test instead of reading past the end.
    const float u = m_values.at(m_next++);  // -1 .. 1
    // Maps -1 to min, 0 to the middle and 1 to max. Over -180 to 180, a scripted 0.5 gives -180 +
    // 360 * 1.5 * 0.5 = 90.
    return min + (max - min) * (u + 1.0f) * 0.5f;
  }
  // Returns the lower bound and leaves m_next alone, so an integer draw does not shift the
  // scripted floats.
  int Range(int min, int) override { return min; }

 private:
  std::vector<float> m_values;
  // Index of the next value. It is kept between calls, so a second call on the same object goes on
  // where the first one stopped.
  std::size_t m_next = 0;
};

// Compares each component with an absolute tolerance, because rotating by 90 degrees in floats
// leaves tiny residues where the exact answer is 0.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(VectorXTest, ComponentsAndSwizzles) {
  const glm::vec3 v(1, 2, 3);
  // v is const and each helper returns a changed copy, so every line starts again from (1, 2, 3).
  EXPECT_EQ(VectorX::WithX(v, 9), glm::vec3(9, 2, 3));
  EXPECT_EQ(VectorX::WithY(v, 9), glm::vec3(1, 9, 3));
  EXPECT_EQ(VectorX::WithZ(v, 9), glm::vec3(1, 2, 9));
  EXPECT_EQ(VectorX::WithX(glm::vec2(1, 2), 9), glm::vec2(9, 2));
  EXPECT_EQ(VectorX::WithY(glm::vec2(1, 2), 9), glm::vec2(1, 9));
  EXPECT_EQ(VectorX::ToVector2XY(v), glm::vec2(1, 2));
  EXPECT_EQ(VectorX::ToVector2XZ(v), glm::vec2(1, 3));
  EXPECT_EQ(VectorX::ToVector2YZ(v), glm::vec2(2, 3));
  const glm::vec2 ab(4, 5);
  // The letters name the axes that receive the first and the second component, in that order.
  // ToVector3ZX puts 4 in z and 5 in x, and the axis not named is 0.
  EXPECT_EQ(VectorX::ToVector3XY(ab), glm::vec3(4, 5, 0));
  EXPECT_EQ(VectorX::ToVector3YX(ab), glm::vec3(5, 4, 0));
  EXPECT_EQ(VectorX::ToVector3XZ(ab), glm::vec3(4, 0, 5));
  EXPECT_EQ(VectorX::ToVector3ZX(ab), glm::vec3(5, 0, 4));
  EXPECT_EQ(VectorX::ToVector3YZ(ab), glm::vec3(0, 4, 5));
  EXPECT_EQ(VectorX::ToVector3ZY(ab), glm::vec3(0, 5, 4));
}

TEST(VectorXTest, LerpClampsTheValue) {
  const glm::vec2 interval(10, 20);
  // 10 + 0.25 * (20 - 10) = 12.5. The next two parameters lie outside 0 to 1 and land on the ends
  // instead of extrapolating.
  EXPECT_FLOAT_EQ(VectorX::Lerp(interval, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(VectorX::Lerp(interval, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(VectorX::Lerp(interval, 2.0f), 20.0f);
  // The interval may run downwards: 1 + 0.75 * (-1 - 1) = -0.5.
  EXPECT_FLOAT_EQ(VectorX::Lerp(glm::vec2(1, -1), 0.75f), -0.5f);
}

TEST(VectorXTest, RandomRangeReachesBothEnds) {
  ScriptedRandom random({-1.0f, 1.0f});
  EXPECT_FLOAT_EQ(VectorX::RandomRange(glm::vec2(2, 6), random), 2.0f);
  EXPECT_FLOAT_EQ(VectorX::RandomRange(glm::vec2(2, 6), random), 6.0f);
  // The seed fixes the sequence, so a failure can be repeated. Both bounds are accepted, as the
  // scripted draws above show that either end can come out.
  MersenneRandomSource real(7);
  for (int i = 0; i < 200; ++i) {
    const float value = VectorX::RandomRange(glm::vec2(-3, 3), real);
    EXPECT_GE(value, -3.0f);
    EXPECT_LE(value, 3.0f);
  }
}

TEST(QuaternionXTest, IsEqualToWithinAngle) {
  const glm::quat identity(1, 0, 0, 0);  // glm takes w first
  const glm::quat turn90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const glm::quat turn1 = glm::angleAxis(glm::radians(1.0f), glm::vec3(1, 0, 0));
  struct Case {
    glm::quat a, b;
    float tolerance;
    bool expected;
  };
  // The tolerance is in degrees. The 89 and 91 rows sit on either side of a 90 degree turn, and
  // -91 passes because 8281 is more than 8100. turn90 * turn1 lies 1 degree away from turn90, so
  // 0.5 rejects it, while 1.01 accepts it with a little room for rounding.
  const Case cases[] = {
      {identity, identity, 0.0f, true},
      {identity, -identity, 0.0f, true},  // the same rotation written with the opposite sign
      {identity, turn90, 89.0f, false},
      {identity, turn90, 91.0f, true},
      {identity, turn90, -91.0f, true},  // the tolerance is compared squared
      {turn90, turn90 * turn1, 0.5f, false},
      {turn90, turn90 * turn1, 1.01f, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuaternionX::IsEqualTo(c.a, c.b, c.tolerance), c.expected)
        << "tolerance " << c.tolerance;
  }
}

// Draws x, y, z in that order; the rotation applies z, then x, then y.
TEST(QuaternionXTest, RandomQuaternionUsesTheEngineEulerOrder) {
  // Three values are scripted because one quaternion takes three draws, one for each angle.
  ScriptedRandom pitchDown({0.5f, 0.0f, 0.0f});  // x = 90
  ExpectNear(QuaternionX::RandomQuaternion(pitchDown) * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
  // This case tells the orders apart. Turning (0, 1, 0) by x first gives (0, 0, 1), which y then
  // carries to (1, 0, 0). With y first the vector would not move, and x would leave it at (0, 0,
  // 1).
  ScriptedRandom pitchThenYaw({0.5f, 0.5f, 0.0f});  // x = 90, y = 90
  ExpectNear(QuaternionX::RandomQuaternion(pitchThenYaw) * glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
  ScriptedRandom roll({0.0f, 0.0f, 0.5f});  // z = 90
  ExpectNear(QuaternionX::RandomQuaternion(roll) * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
  MersenneRandomSource real(3);
  // Rotating a vector with glm assumes a unit quaternion, so the length is checked for arbitrary
  // angles as well.
  EXPECT_NEAR(glm::length(QuaternionX::RandomQuaternion(real)), 1.0f, 1e-5f);
}

TEST(RectXTest, RandomPositionLiesInsideTheRectangle) {
  // Each position takes two draws. The first pair picks the corner itself, the second pair the
  // corner plus the size: (10 + 4, 20 + 6) = (14, 26).
  ScriptedRandom corners({-1.0f, -1.0f, 1.0f, 1.0f});
  EXPECT_EQ(RectX::GetRandomPosition(glm::vec2(10, 20), glm::vec2(4, 6), corners),
            glm::vec2(10, 20));
  EXPECT_EQ(RectX::GetRandomPosition(glm::vec2(10, 20), glm::vec2(4, 6), corners),
            glm::vec2(14, 26));
  MersenneRandomSource real(11);
  for (int i = 0; i < 200; ++i) {
    // The arguments are a corner and a size, not two corners, so x runs from -5 to -3 and y from 0
    // to 1.
    const glm::vec2 p = RectX::GetRandomPosition(glm::vec2(-5, 0), glm::vec2(2, 1), real);
    EXPECT_TRUE(p.x >= -5 && p.x <= -3 && p.y >= 0 && p.y <= 1) << p.x << ", " << p.y;
  }
}

TEST(LayerMaskXTest, ContainsTestsTheLayerBit) {
  struct Case {
    std::int32_t mask, layer;
    bool expected;
  };
  // 0b1010 has bits 1 and 3 set. The layer counts modulo 32: 33 reads bit 1 and -1 reads bit 31,
  // the single bit set in the minimum value. A mask of -1 has every bit set.
  const Case cases[] = {
      {0b1010, 1, true},
      {0b1010, 2, false},
      {0b1010, 3, true},
      {0b1010, 33, true},
      {std::numeric_limits<std::int32_t>::min(), 31, true},
      {std::numeric_limits<std::int32_t>::min(), -1, true},
      {0, 0, false},
      {-1, 17, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayerMaskX::Contains(c.mask, c.layer), c.expected) << c.mask << " layer " << c.layer;
  }
}

TEST(CollisionXTest, AveragesOfTheContacts) {
  struct Case {
    const char* name;
    std::vector<platform::ContactPoint> contacts;
    glm::vec3 normal, center;
  };
  // Each component of (1, 1, 0) after scaling to length 1, about 0.7071.
  const float h = std::sqrt(0.5f);
  // A contact is written as its point, then its normal. The normals are summed and brought to unit
  // length, while the points are averaged: the floor row gives z = (4 + 4 + 7) / 3 = 5.
  const Case cases[] = {
      {"one contact", {{{1, 2, 3}, {0, 1, 0}}}, {0, 1, 0}, {1, 2, 3}},
      {"two faces of a corner",
       {{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {0, 1, 0}}},
       {h, h, 0},
       {1, 0, 0}},
      {"three along a floor",
       {{{-1, 0, 4}, {0, 1, 0}}, {{1, 0, 4}, {0, 1, 0}}, {{0, 0, 7}, {0, 1, 0}}},
       {0, 1, 0},
       {0, 0, 5}},
      // Squeezed between two walls: no direction, and no NaN either.
      {"opposite normals", {{{-1, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {-1, 0, 0}}}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Collision collision;
    collision.contacts = c.contacts;
    // A new capture for each case, opened before the calls, so the count below covers this case
    // alone. Normals that cancel out are a valid result and must not be logged as an error.
    platform::LogCapture log;
    ExpectNear(CollisionX::GetAverageNormal(collision), c.normal);
    ExpectNear(CollisionX::GetAverageCenter(collision), c.center);
    EXPECT_EQ(log.Count(platform::LogType::Error), 0);
  }
}

TEST(CollisionXTest, NoContactsIsAnErrorAndTheZeroVector) {
  const platform::Collision collision;
  platform::LogCapture log;
  EXPECT_EQ(CollisionX::GetAverageNormal(collision), glm::vec3(0.0f));
  EXPECT_EQ(CollisionX::GetAverageCenter(collision), glm::vec3(0.0f));
  EXPECT_TRUE(log.Contains(platform::LogType::Error,
                           "CollisionX.GetAverageNormal: the collision has no contact points"));
  EXPECT_TRUE(log.Contains(platform::LogType::Error,
                           "CollisionX.GetAverageCenter: the collision has no contact points"));
  // One error from each call, so neither helper may report twice or stay silent.
  EXPECT_EQ(log.Count(platform::LogType::Error), 2);
}

TEST(TimeXTest, TimerAgainstTheClock) {
  struct Case {
    float start, duration, now;
    bool up;
    float progression;
  };
  // Time is up from start + duration onwards, that moment included. Progression is (now - start) /
  // duration held within 0 to 1, so 11 gives 1 / 4 = 0.25 and 30 gives 1. A duration of 0 or less
  // must not be divided by: the result is 1 at the start time and 0 before it.
  const Case cases[] = {
      {10, 4, 10, false, 0.0f}, {10, 4, 11, false, 0.25f}, {10, 4, 14, true, 1.0f},
      {10, 4, 30, true, 1.0f},  {10, 4, 5, false, 0.0f},   {10, 0, 10, true, 1.0f},
      {10, 0, 9, false, 0.0f},  {10, -1, 10, true, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeX::IsTimeUp(c.start, c.duration, c.now), c.up) << c.duration << " at " << c.now;
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(c.start, c.duration, c.now), c.progression)
        << c.duration << " at " << c.now;
  }
}

TEST(TimeXTest, ReadsTheGameClock) {
  platform::Clock clock;
  clock.timeScale = 0.5f;
  for (int i = 0; i < 10; ++i) clock.Advance(0.2f);  // 2 real seconds, 1 game second
  EXPECT_TRUE(TimeX::IsTimeUp(0.0f, 1.0f, clock));
  EXPECT_FALSE(TimeX::IsTimeUp(0.0f, 1.5f, clock));
  // One game second has passed, so (1 - 0.5) / 1 = 0.5. The comparison leaves room for the
  // rounding of ten added steps.
  EXPECT_NEAR(TimeX::TimeProgression(0.5f, 1.0f, clock), 0.5f, 1e-5f);
}

TEST(ColorExtensionsTest, HexTexts) {
  struct Case {
    const char* text;
    platform::Color expected;
  };
  // The leading # may be missing and the case of the letters does not matter. In the short forms
  // each digit is doubled, so 8 becomes 88, which is 136. Without alpha digits the colour is
  // opaque.
  const Case cases[] = {
      {"#FF0000", {1, 0, 0, 1}},
      {"00ff0080", {0, 1, 0, 128 / 255.0f}},
      {"#fff", {1, 1, 1, 1}},
      {"#0008", {0, 0, 0, 136 / 255.0f}},
  };
  for (const auto& c : cases) {
    const platform::Color color = ColorExtensions::FromHex(c.text);
    EXPECT_FLOAT_EQ(color.r, c.expected.r) << c.text;
    EXPECT_FLOAT_EQ(color.g, c.expected.g) << c.text;
    EXPECT_FLOAT_EQ(color.b, c.expected.b) << c.text;
    EXPECT_FLOAT_EQ(color.a, c.expected.a) << c.text;
  }
  // Digit counts of 0, 5 and 10 fit no form, while "red" and "#GG0000" have a fitting length but
  // hold characters that are not hex digits. TryParseHex answers with an empty optional where
  // FromHex throws.
  for (const char* bad : {"", "#", "#12345", "#GG0000", "red", "#FF0000FF00"}) {
    EXPECT_FALSE(ColorExtensions::TryParseHex(bad).has_value()) << bad;
    EXPECT_THROW(ColorExtensions::FromHex(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(ColorExtensions::ToHex(ColorExtensions::FromHex("#12AbEf80")), "#12ABEF80");
  // Channels are brought into 0 to 1 before they are written: 2 becomes FF, and both -1 and NaN
  // become 00. 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
  EXPECT_EQ(ColorExtensions::ToHex({2.0f, -1.0f, std::nanf(""), 0.5f}), "#FF000080");
}

TEST(ColorExtensionsTest, AlphaAndColourSwaps) {
  const platform::Color red(1, 0, 0, 1);
  EXPECT_EQ(ColorExtensions::WithAlpha(red, 0.25f), platform::Color(1, 0, 0, 0.25f));
  // The first colour keeps its alpha of 0.5, and the alpha of 1 in the second one is ignored.
  EXPECT_EQ(ColorExtensions::WithColor(platform::Color(1, 0, 0, 0.5f), platform::Color(0, 0, 1, 1)),
            platform::Color(0, 0, 1, 0.5f));
}

}  // namespace
