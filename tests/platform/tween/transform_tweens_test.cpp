// Transform shortcuts: the properties they drive, their keys, and the rotation shake.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "../support/allocation_counter.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/tween/shake_path.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

namespace platform {
namespace {

// Seconds per frame: a 0.2 s tween takes ten frames, and a 0.25 s one ends during the thirteenth.
constexpr float kFrame = 0.02f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // The absolute value is there because q and -q are the same rotation. The cap at 1 keeps a dot
  // product that rounding pushed just above 1 from making acos return NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

class TransformTweensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    parent = engine.CreateObject("parent");
    child = engine.CreateObject("child");
    child->transform().SetParent(&parent->transform(), false);
  }
  void TearDown() override { Log::SetEcho(true); }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }
  Transform& t() { return child->transform(); }

  // GoogleTest builds the fixture anew for each test, so no tween or random seed carries over from
  // one test to the next.
  Engine engine;
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
};

TEST_F(TransformTweensTest, UniformScaleToZeroWithInBackGrowsFirst) {
  // The in-back curve first dips below zero, so a scale going from 1 to 0 first rises above 1.
  // Three frames are 0.06 s of 0.25 s, still inside the dip; ten more make 0.26 s, past the end,
  // where the scale must be exactly zero.
  DOScale(t(), 0.0f, 0.25f).SetEase(Ease::InBack);
  Steps(3);
  EXPECT_GT(t().localScale().x, 1.0f);
  Steps(10);
  EXPECT_EQ(t().localScale(), glm::vec3(0.0f));
}

TEST_F(TransformTweensTest, AxisTweensLeaveTheOtherAxesToOthers) {
  t().SetLocalScale({2, 3, 1});
  DOScaleY(t(), 1.0f, 0.2f).SetEase(Ease::Linear);
  DOLocalMoveY(t(), 4.0f, 0.2f).SetEase(Ease::Linear);
  // Five frames are 0.1 s, half of both tweens: scale y goes from 3 to 2 and position y from 0 to
  // 2. Position x moves by one before each step, so a tween that wrote back a whole saved vector
  // would lose some of the 5.
  for (int i = 0; i < 5; ++i) {
    t().SetLocalPosition(t().localPosition() + glm::vec3(1, 0, 0));  // something else moves x
    engine.Step(kFrame);
  }
  ExpectNear(t().localScale(), {2, 2, 1}, 1e-5f);
  ExpectNear(t().localPosition(), {5, 2, 0}, 1e-5f);
}

TEST_F(TransformTweensTest, WorldAndLocalTweensReachTheirTargets) {
  // The parent is moved and turned so that world and local values differ; a tween that mixed them
  // up would miss its target.
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  DOMove(t(), {1, 2, 3}, 0.2f);
  DORotate(t(), {0, 30, 0}, 0.2f);
  Steps(10);
  ExpectNear(t().position(), {1, 2, 3}, 1e-4f);
  EXPECT_LT(AngleBetween(t().rotation(), EulerToQuat({0, 30, 0})), 1e-2f);

  const glm::quat local = EulerToQuat({20, 0, 0});
  t().SetLocalPosition(glm::vec3(0.0f));
  DOLocalMove(t(), {0, 1, 0}, 1.0f).SetEase(Ease::OutQuad);
  DOLocalRotateQuaternion(t(), local, 1.0f).SetEase(Ease::OutQuad);
  Steps(25);
  ExpectNear(t().localPosition(), {0, 0.75f, 0}, 1e-2f);  // out-quad is 3/4 there at half time
  Steps(25);
  // Compared exactly: at its end a tween must leave the target value itself, not one that
  // interpolation brought close to it.
  EXPECT_EQ(t().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(t().localRotation(), local);
}

TEST_F(TransformTweensTest, TweensAreKeyedByTheTransformNotItsObject) {
  DOMoveX(t(), 5.0f, 1.0f);
  TweenRunner& tweens = engine.tweens();
  EXPECT_FALSE(tweens.IsTweening(child));
  EXPECT_EQ(tweens.Complete(child), 0);
  EXPECT_TRUE(tweens.IsTweening(t()));
  // No frame runs in this test, so Complete alone has to carry x to 5. It returns how many tweens
  // it completed.
  EXPECT_EQ(tweens.Complete(&t()), 1);
  EXPECT_EQ(t().position().x, 5.0f);
}

TEST_F(TransformTweensTest, DestroyedObjectStopsItsTransformTweens) {
  DOLocalMove(t(), {1, 1, 1}, 1.0f);
  DOShakeRotation(t(), 1.0f, glm::vec3(5.0f));
  // Both tweens get under way before the object is destroyed.
  Steps(2);
  engine.Destroy(parent);  // the child goes with it at the end of the frame
  Steps(30);               // under the address sanitizer, any write to the freed transform fails
  // Only 32 frames, or 0.64 s, have passed, so neither one-second tween could have ended by
  // itself: a count of zero means they were stopped.
  EXPECT_EQ(engine.tweens().activeCount(), 0);
}

// The game's gate and block shake: 0.25 s, 1 degree per axis, vibrato 15, no fade-out.
TEST_F(TransformTweensTest, ShakeStaysWithinStrengthAndReturnsToItsStart) {
  const glm::quat start = EulerToQuat({10, 20, 0});
  t().SetLocalRotation(start);
  bool completed = false;
  DOShakeRotation(t(), 0.25f, glm::vec3(1.0f), 15, 90, false).OnComplete([&] { completed = true; });
  float largest = 0;
  for (int i = 0; i < 12; ++i) {
    engine.Step(kFrame);
    // Taking the start rotation off leaves the shake's own offset, measured in the start's frame.
    const glm::vec3 offset = QuatToEuler(glm::inverse(start) * t().localRotation());
    for (int axis = 0; axis < 3; ++axis) {
      // Euler angles may come back as 359.5 where -0.5 is meant; remainder folds them into -180 to
      // 180 before the limit is checked.
      const float a = std::remainder(offset[axis], 360.0f);
      EXPECT_LE(std::abs(a), 1.0f + 1e-3f) << "frame " << i << " axis " << axis;
      largest = std::max(largest, std::abs(a));
    }
  }
  EXPECT_GT(largest, 0.1f) << "it did shake";
  // Twelve frames are 0.24 s, just short of the 0.25 s shake; the thirteenth passes its end.
  EXPECT_FALSE(completed);
  engine.Step(kFrame);
  EXPECT_TRUE(completed);
  EXPECT_EQ(t().localRotation(), start);
}

TEST_F(TransformTweensTest, CompletingAShakeRestoresTheRotationAndRunsItsCompletion) {
  const glm::quat start = EulerToQuat({0, 45, 0});
  t().SetLocalRotation(start);
  // An all-zero quaternion is no rotation, so the comparison below fails if the completion never
  // runs.
  glm::quat atCompletion{0, 0, 0, 0};
  DOShakeRotation(t(), 2.0f, glm::vec3(30.0f)).OnComplete([&] {
    atCompletion = t().localRotation();
  });
  Steps(7);
  EXPECT_GT(AngleBetween(t().localRotation(), start), 0.5f);
  // With true, Kill completes the tween before removing it. The completion must already see the
  // start rotation, so the rotation is restored before the callback is called.
  EXPECT_EQ(engine.tweens().Kill(t(), true), 1);
  EXPECT_EQ(atCompletion, start);
  EXPECT_EQ(t().localRotation(), start);
}

TEST_F(TransformTweensTest, SeededShakesRepeat) {
  auto shakeAt = [&](uint32_t seed) {
    t().SetLocalRotation({1, 0, 0, 0});
    // Seeded before the shake is made, and from the same rotation each time, so the seed is the
    // only thing that differs between runs.
    engine.tweens().SeedRandom(seed);
    DOShakeRotation(t(), 1.0f, glm::vec3(10.0f));
    Steps(7);
    const glm::quat q = t().localRotation();
    // Ends the shake, so that the next run does not have two of them turning the same transform.
    engine.tweens().Kill(t(), true);
    return q;
  };
  const glm::quat a = shakeAt(7);
  EXPECT_EQ(shakeAt(7), a);
  EXPECT_NE(shakeAt(8), a);
}

// A camera shakes at every loss: shakes of any length, looping back and forth, with a completion
// that reaches its owner, are made and run without allocating.
TEST_F(TransformTweensTest, ShakesAllocateNothing) {
  int completed = 0;
  // One frame runs before the first reading, so that what the engine allocates on its first step
  // is not counted.
  Steps(1);
  const uint64_t before = testing::AllocationCount();
  for (int round = 0; round < 3; ++round) {
    DOShakeRotation(t(), 0.25f, glm::vec3(1.0f), 15, 90, false).OnComplete([&completed] {
      ++completed;
    });
    // 30 s at 60 swings a second is 1,800 swings, so a path that stored its swings in a heap
    // buffer would show up in the count.
    DOShakeRotation(t(), 30.0f, glm::vec3(5.0f), 60).SetLoops(2, LoopType::Yoyo);
    // Twenty frames are 0.4 s: the short shake completes by itself in each round, which gives
    // three completions, and the long one is still running when it is killed.
    Steps(20);
    engine.tweens().Kill(t(), true);
  }
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
  EXPECT_EQ(completed, 3);
}

TEST(ShakePathTest, SwingCountStrengthAndFadeOut) {
  const glm::vec3 strength(1, 2, 4);
  const ShakePath path = ShakePath::Make(2.0f, strength, 10, 90, true, 42);
  ASSERT_EQ(path.size(), 20);  // ten swings a second for two seconds
  // The fade reaches zero at the last waypoint, so the path ends at rest.
  EXPECT_EQ(path.Waypoint(19), glm::vec3(0.0f));
  for (int i = 0; i < path.size(); ++i) {
    // The limit falls evenly from full strength at waypoint 0 to nothing at 19; halfway, at i = 9,
    // it is 10/19 of the strength.
    const float fade = 1.0f - static_cast<float>(i) / 19.0f;
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_LE(std::abs(path.Waypoint(i)[axis]), strength[axis] * fade + 1e-5f)
          << i << " " << axis;
  }
  // 0.25 s at 15 a second is 3.75, cut down to 3 waypoints. A duration of zero still gives 2, the
  // smallest path.
  EXPECT_EQ(ShakePath::Make(0.25f, strength, 15, 90, false, 1).size(), 3);
  EXPECT_EQ(ShakePath::Make(0.0f, strength, 15, 90, false, 1).size(), 2);
  EXPECT_EQ(path.OffsetAt(0), glm::vec3(0.0f));
  EXPECT_EQ(path.OffsetAt(1), glm::vec3(0.0f));
  // OffsetAt takes a fraction of the whole path. The path sets out from zero, so with 20 waypoints
  // the first is reached at 1/20, not at 0.
  EXPECT_EQ(path.OffsetAt(1.0f / 20.0f), path.Waypoint(0));
}

TEST(ShakePathTest, WithoutRandomnessEachSwingGoesStraightBack) {
  const ShakePath path = ShakePath::Make(1.0f, glm::vec3(3.0f), 6, 0, false, 5);
  // Six waypoints let i run from 1 to 4; the last one, where a shake comes back to rest, is left
  // out of the comparison.
  for (int i = 1; i + 1 < path.size(); ++i)
    ExpectNear(path.Waypoint(i), -path.Waypoint(i - 1), 1e-5f);
}

// Swings are drawn as they are needed: read in any order (backwards, as a yoyo loop does;
// skipping ahead; again), a path gives the swings it gives when read in order, and copies of it
// give the same.
TEST(ShakePathTest, SwingsAreTheSameInAnyOrderOfReading) {
  const ShakePath path = ShakePath::Make(3.0f, glm::vec3(2, 5, 1), 12, 60, true, 9);
  std::vector<glm::vec3> inOrder;
  for (int i = 0; i < path.size(); ++i) inOrder.push_back(path.Waypoint(i));
  // Copied after the original was read to its end, then read in turn with it below: neither may
  // depend on how far the other has got.
  const ShakePath copy = path;
  // Three seconds at 12 a second make 36 waypoints, so 35 is the last. The lists go backwards,
  // jump both ways, and read one index twice running.
  const std::vector<int> orders[] = {{35, 34, 33, 2, 1, 0}, {20, 5, 30, 6, 7, 0, 35}, {3, 3, 2, 4}};
  for (const std::vector<int>& order : orders)
    for (int i : order) {
      EXPECT_EQ(path.Waypoint(i), inOrder[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(copy.Waypoint(i), inOrder[static_cast<size_t>(i)]) << i;
    }
  // An index outside the path, on either side, gives no offset, and so does a path that was never
  // made.
  EXPECT_EQ(path.Waypoint(-1), glm::vec3(0.0f));
  EXPECT_EQ(path.Waypoint(path.size()), glm::vec3(0.0f));
  EXPECT_EQ(ShakePath().OffsetAt(0.5f), glm::vec3(0.0f));
}

}  // namespace
}  // namespace platform
