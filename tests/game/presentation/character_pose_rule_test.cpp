// The game's pose rule: what its characters' animation parameters ask of the built-in character,
// read frame after frame as the renderer does (one PoseMemory per controller): bools read as they
// are, variants rounded, the jump for one jump, dancing and crying until the controller is rebound,
// the end characters' bool "Dance" and the disc jockey.
#include "game/presentation/character_pose_rule.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/presentation/animator.h"

namespace {

using platform::AnimatorParameterType;

// Sets an Animator's parameters by hand and checks the PoseInputs that ReadCharacterPose makes of
// them. The fixture gives one animator a typed parameter list, and Read wraps it and a PoseMemory
// in a fresh PoseReading on each call. Whatever has to outlast a read therefore cannot sit in the
// PoseReading, so a test passes the same memory for the same animator throughout. The tests
// advance time through engine.Step, which is how a jump ages.
platform::AnimatorParameter Param(const char* pName, AnimatorParameterType pType) {
  platform::AnimatorParameter p;
  p.name = pName;
  p.type = pType;
  return p;
}

class CharacterPoseRuleTest : public ::testing::Test {
 protected:
  CharacterPoseRuleTest() {
    member = engine.CreateObject("Member")->AddComponent<platform::Animator>();
    member->controller = "Character";
    member->parameters = {Param("Walk", AnimatorParameterType::Bool),
                          Param("WalkState", AnimatorParameterType::Float),
                          Param("Holding", AnimatorParameterType::Bool),
                          Param("Waving", AnimatorParameterType::Bool),
                          Param("Block", AnimatorParameterType::Bool),
                          Param("Jump", AnimatorParameterType::Trigger),
                          Param("Dance", AnimatorParameterType::Trigger),
                          Param("DanceState", AnimatorParameterType::Float),
                          Param("Crying", AnimatorParameterType::Trigger)};
    // Rebind follows the assignment of the parameters, so this list is in place before a test sets
    // a value.
    member->Rebind();
  }
  platform::PoseInputs Read(platform::Animator& pAnimator, platform::PoseMemory& pMemory) {
    platform::PoseReading reading(pAnimator, pMemory);
    return ReadCharacterPose(reading);
  }
  platform::PoseInputs Read() { return Read(*member, memory); }

  platform::Engine engine;
  platform::Animator* member = nullptr;
  platform::PoseMemory memory;
};

TEST_F(CharacterPoseRuleTest, ReadsBoolsAndRoundsVariants) {
  EXPECT_FALSE(Read().walk);
  member->SetBool("Walk", true);
  member->SetBool("Holding", true);
  member->SetBool("Block", true);
  member->SetFloat("WalkState", 2.0f);
  platform::PoseInputs in = Read();
  EXPECT_TRUE(in.walk);
  EXPECT_TRUE(in.holding);
  EXPECT_TRUE(in.block);
  EXPECT_FALSE(in.waving);
  EXPECT_EQ(in.walkVariant, 2);
  // Rounding gives 1 here, where cutting off the fraction would give 0.
  member->SetFloat("WalkState", 0.9999f);  // a whole number after float arithmetic
  EXPECT_EQ(Read().walkVariant, 1);
  // NaN has no nearest whole number and converting it to an integer is undefined in C++, so the
  // expected fallback is variant 0.
  member->SetFloat("WalkState", std::nanf(""));
  EXPECT_EQ(Read().walkVariant, 0);
  member->SetFloat("DanceState", 3.0f);
  EXPECT_EQ(Read().danceVariant, 3);
  member->SetBool("Walk", false);
  EXPECT_FALSE(Read().walk);
}

TEST_F(CharacterPoseRuleTest, AJumpTriggerIsConsumedAndLastsOneJump) {
  member->SetTrigger("Jump");
  // This read takes the trigger and starts the jump's clock, so the age is 0 and the flag is
  // already down afterwards.
  platform::PoseInputs in = Read();
  EXPECT_FLOAT_EQ(in.jumpAge, 0.0f);
  EXPECT_FALSE(member->GetBool("Jump"));  // consumed
  engine.Step(0.1f);
  in = Read();
  EXPECT_NEAR(in.jumpAge, 0.1f, 1e-4f);
  // Ten more steps make about 1.1 seconds with no read in between. A negative age means no jump is
  // running, so the end has to follow from elapsed time, not from the number of reads.
  for (int i = 0; i < 10; ++i) engine.Step(0.1f);
  EXPECT_LT(Read().jumpAge, 0.0f);
}

TEST_F(CharacterPoseRuleTest, DanceAndCryingTriggersStayUntilRebind) {
  member->SetTrigger("Dance");
  EXPECT_TRUE(Read().dancing);
  engine.Step(5.0f);
  EXPECT_TRUE(Read().dancing);
  member->SetTrigger("Crying");
  EXPECT_TRUE(Read().crying);
  // The test leaves memory untouched, so the rebind of the animator alone must end both states.
  member->Rebind();
  const platform::PoseInputs after = Read();
  EXPECT_FALSE(after.dancing);
  EXPECT_FALSE(after.crying);
}

TEST_F(CharacterPoseRuleTest, EndCharactersDanceByABoolAndPlayTheDiscJockey) {
  // End characters author "Dance" as a bool.
  auto* dancer = engine.CreateObject("Dancer")->AddComponent<platform::Animator>();
  dancer->controller = "EndCharacter";
  dancer->parameters = {Param("Dance", AnimatorParameterType::Bool),
                        Param("DanceState", AnimatorParameterType::Float),
                        Param("DJ", AnimatorParameterType::Bool),
                        Param("DJState", AnimatorParameterType::Float)};
  dancer->Rebind();
  // A second animator gets its own memory, so the state kept for one character cannot mix with the
  // other's.
  platform::PoseMemory dancerMemory;
  EXPECT_FALSE(Read(*dancer, dancerMemory).dancing);
  dancer->SetBool("Dance", true);
  EXPECT_TRUE(Read(*dancer, dancerMemory).dancing);
  // As a bool, Dance ends as soon as the flag drops; the trigger of the same name above needs a
  // Rebind.
  dancer->SetBool("Dance", false);
  EXPECT_FALSE(Read(*dancer, dancerMemory).dancing);
  dancer->SetBool("DJ", true);
  dancer->SetFloat("DJState", 1.0f);
  const platform::PoseInputs dj = Read(*dancer, dancerMemory);
  EXPECT_TRUE(dj.discJockey);
  EXPECT_EQ(dj.discJockeyVariant, 1);
  EXPECT_FALSE(dj.walk);
}

}  // namespace
