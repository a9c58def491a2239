// The tracker between animation controllers and poses: the rule registered for a controller's
// name picks the motions (a controller no rule serves stands idle), the rule's memory of fired
// triggers is kept per controller, poses ease toward a new state, and state is forgotten for
// controllers that went away. The game's own rule is tested in tests/game/presentation.
#include "backends/render/pose_tracker.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/presentation_registry.h"

namespace platform {
namespace {

constexpr const char* kController = "PoseTrackerTest";

AnimatorParameter Param(const char* name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = name;
  p.type = type;
  return p;
}

class PoseTrackerTest : public ::testing::Test {
 protected:
  PoseTrackerTest() {
    RegisterPoseRule(kController, [](PoseReading& r) {
      PoseInputs in;
      in.walk = r.Bool("Walk");
      in.walkVariant = r.Variant("WalkState");
      in.crying = r.Latched("Crying");
      return in;
    });
    animator = NewAnimator("Member", kController);
  }
  Animator* NewAnimator(const char* name, const char* controller) {
    auto* a = engine.CreateObject(name)->AddComponent<Animator>();
    a->controller = controller;
    a->parameters = {Param("Walk", AnimatorParameterType::Bool),
                     Param("WalkState", AnimatorParameterType::Float),
                     Param("Crying", AnimatorParameterType::Trigger)};
    a->Rebind();
    return a;
  }
  Engine engine;
  Animator* animator = nullptr;
  PoseTracker tracker;
};

TEST_F(PoseTrackerTest, TheRuleOfTheControllerPicksTheMotionsOnItsClock) {
  animator->SetBool("Walk", true);
  animator->SetFloat("WalkState", 2.0f);
  engine.Step(0.25f);
  const PoseInputs in = tracker.Read(*animator);
  EXPECT_TRUE(in.walk);
  EXPECT_EQ(in.walkVariant, 2);
  EXPECT_FLOAT_EQ(in.time, animator->stateTime());
  EXPECT_EQ(CharacterPoses::KindFor(in), PoseKind::Walk);
  // Controllers apart get phases apart, so that a crowd does not move in step.
  Animator* other = NewAnimator("Other", kController);
  EXPECT_NE(tracker.Read(*other).phase, in.phase);
}

TEST_F(PoseTrackerTest, AControllerNoRuleServesStandsIdle) {
  for (const char* controller : {"", "NoRuleHasThisName"}) {
    SCOPED_TRACE(controller);
    Animator* bare = NewAnimator("Bare", controller);
    bare->SetBool("Walk", true);
    bare->SetTrigger("Crying");
    EXPECT_EQ(CharacterPoses::KindFor(tracker.Read(*bare)), PoseKind::Idle);
    EXPECT_TRUE(bare->GetBool("Crying")) << "its triggers are left alone";
  }
}

TEST_F(PoseTrackerTest, TheRulesMemoryIsKeptPerControllerUntilRebind) {
  Animator* other = NewAnimator("Other", kController);
  animator->SetTrigger("Crying");
  EXPECT_TRUE(tracker.Read(*animator).crying);
  EXPECT_FALSE(tracker.Read(*other).crying);
  engine.Step(1.0f);
  EXPECT_TRUE(tracker.Read(*animator).crying);
  animator->Rebind();
  EXPECT_FALSE(tracker.Read(*animator).crying);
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
