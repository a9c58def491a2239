// The tracker between animation controllers and poses: triggers consumed and remembered until
// the controller is rebound, bools read as they are, variants rounded, state forgotten for
// controllers that went away.
#include "backends/render/pose_tracker.h"

#include <gtest/gtest.h>

#include "platform/presentation/animator.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

AnimatorParameter Param(const char* name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = name;
  p.type = type;
  return p;
}

class PoseTrackerTest : public ::testing::Test {
 protected:
  PoseTrackerTest() {
    animator = engine.CreateObject("Member")->AddComponent<Animator>();
    animator->parameters = {Param("Walk", AnimatorParameterType::Bool),
                            Param("WalkState", AnimatorParameterType::Float),
                            Param("Jump", AnimatorParameterType::Trigger),
                            Param("Dance", AnimatorParameterType::Trigger),
                            Param("DanceState", AnimatorParameterType::Float),
                            Param("Crying", AnimatorParameterType::Trigger)};
    animator->Rebind();
  }
  Engine engine;
  Animator* animator = nullptr;
  PoseTracker tracker;
};

TEST_F(PoseTrackerTest, ReadsBoolsAndRoundsVariants) {
  animator->SetBool("Walk", true);
  animator->SetFloat("WalkState", 2.0f);
  PoseInputs in = tracker.Read(*animator);
  EXPECT_TRUE(in.walk);
  EXPECT_EQ(in.walkVariant, 2);
  animator->SetFloat("WalkState", 0.9999f);  // a whole number after float arithmetic
  EXPECT_EQ(tracker.Read(*animator).walkVariant, 1);
  animator->SetFloat("WalkState", std::nanf(""));
  EXPECT_EQ(tracker.Read(*animator).walkVariant, 0);
  animator->SetBool("Walk", false);
  EXPECT_FALSE(tracker.Read(*animator).walk);
}

TEST_F(PoseTrackerTest, AJumpTriggerIsConsumedAndLastsOneJump) {
  animator->SetTrigger("Jump");
  PoseInputs in = tracker.Read(*animator);
  EXPECT_FLOAT_EQ(in.jumpAge, 0.0f);
  EXPECT_FALSE(animator->GetBool("Jump"));  // consumed
  engine.Step(0.1f);
  in = tracker.Read(*animator);
  EXPECT_NEAR(in.jumpAge, 0.1f, 1e-4f);
  for (int i = 0; i < 10; ++i) engine.Step(0.1f);
  EXPECT_LT(tracker.Read(*animator).jumpAge, 0.0f);
}

TEST_F(PoseTrackerTest, DanceAndCryingTriggersStayUntilRebind) {
  animator->SetTrigger("Dance");
  EXPECT_TRUE(tracker.Read(*animator).dancing);
  engine.Step(5.0f);
  EXPECT_TRUE(tracker.Read(*animator).dancing);
  animator->SetTrigger("Crying");
  EXPECT_TRUE(tracker.Read(*animator).crying);
  animator->Rebind();
  const PoseInputs after = tracker.Read(*animator);
  EXPECT_FALSE(after.dancing);
  EXPECT_FALSE(after.crying);
}

TEST_F(PoseTrackerTest, DanceAsABoolFollowsItsValue) {
  // End characters author "Dance" as a bool.
  auto* dancer = engine.CreateObject("Dancer")->AddComponent<Animator>();
  dancer->parameters = {Param("Dance", AnimatorParameterType::Bool),
                        Param("DJ", AnimatorParameterType::Bool)};
  dancer->Rebind();
  EXPECT_FALSE(tracker.Read(*dancer).dancing);
  dancer->SetBool("Dance", true);
  EXPECT_TRUE(tracker.Read(*dancer).dancing);
  dancer->SetBool("Dance", false);
  EXPECT_FALSE(tracker.Read(*dancer).dancing);
  dancer->SetBool("DJ", true);
  EXPECT_EQ(CharacterPoses::KindFor(tracker.Read(*dancer)), PoseKind::DiscJockey);
}

TEST_F(PoseTrackerTest, ControllersWithoutParametersStandIdle) {
  auto* bare = engine.CreateObject("Bare")->AddComponent<Animator>();
  EXPECT_EQ(CharacterPoses::KindFor(tracker.Read(*bare)), PoseKind::Idle);
}

TEST_F(PoseTrackerTest, PosesEaseTowardANewState) {
  tracker.Pose(*animator, 0.0f);  // idle, shown at once
  animator->SetTrigger("Crying");
  const CharacterPose eased = tracker.Pose(*animator, 1.0f / 60);
  PoseInputs crying = tracker.Read(*animator);
  const CharacterPose target = CharacterPoses::Compute(crying);
  const int head = static_cast<int>(CharacterPart::Head);
  EXPECT_LT(eased.parts[head].x, target.parts[head].x * 0.5f);  // on its way, not there
  CharacterPose settled;
  for (int i = 0; i < 120; ++i) settled = tracker.Pose(*animator, 1.0f / 60);
  EXPECT_NEAR(settled.parts[head].x, CharacterPoses::Compute(tracker.Read(*animator)).parts[head].x,
              2.0f);
}

TEST_F(PoseTrackerTest, ForgetsControllersNoLongerSeen) {
  tracker.Read(*animator);
  EXPECT_EQ(tracker.trackedCount(), 1u);
  for (int i = 0; i < 200; ++i) tracker.EndFrame();
  EXPECT_EQ(tracker.trackedCount(), 0u);
}

}  // namespace
}  // namespace platform
