// The presentation registry and pose readings: meshes and rules found by name, a registration
// replacing the earlier one (a new revision), and what a rule reads of a controller across frames
// (variants rounded, triggers consumed and latched until a rebind, a trigger's age for as long as
// its motion lasts, missing parameters read as nothing).
#include "platform/presentation/presentation_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/presentation/animator.h"

namespace platform {
namespace {

// Builds a right triangle in the z = 0 plane with legs of length `size`. The x of vertex 1 equals
// `size`, which lets a test tell one registration from another under the same name.
MeshData OneTriangle(float size) {
  MeshData m;
  m.vertices = {{{0, 0, 0}, {0, 0, 1}}, {{size, 0, 0}, {0, 0, 1}}, {{0, size, 0}, {0, 0, 1}}};
  m.indices = {0, 1, 2};
  m.subMeshes = {{0, 3}};
  return m;
}

// Meshes are registered through free functions, with no registry object to create afresh for a
// test. The name therefore carries a prefix of its own, and the first lookup must find nothing.
TEST(PresentationRegistry, MeshesAreFoundByNameAndReplacedWithANewRevision) {
  EXPECT_EQ(FindRegisteredMesh("RegistryTest.Tri"), nullptr);
  RegisterMesh("RegistryTest.Tri", OneTriangle(1));
  const RegisteredMesh* first = FindRegisteredMesh("RegistryTest.Tri");
  ASSERT_NE(first, nullptr);
  // Copied before the second registration, because the entry is updated in place and
  // `first->revision` would then show the new number.
  const uint64_t revision = first->revision;
  EXPECT_FLOAT_EQ(first->data.vertices[1].position.x, 1.0f);
  EXPECT_EQ(FindRegisteredMesh("registrytest.tri"), nullptr) << "names are case-sensitive";

  RegisterMesh("RegistryTest.Tri", OneTriangle(2));
  const RegisteredMesh* again = FindRegisteredMesh("RegistryTest.Tri");
  EXPECT_EQ(again, first) << "the same entry holds the new mesh";
  // The pointer stays the same, so the revision is what tells a holder of the entry that its mesh
  // has changed.
  EXPECT_NE(again->revision, revision);
  EXPECT_FLOAT_EQ(again->data.vertices[1].position.x, 2.0f);
  const std::vector<std::string> names = RegisteredMeshNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "RegistryTest.Tri"), 1);
}

TEST(PresentationRegistry, RulesServeTheControllerTheyWereRegisteredFor) {
  EXPECT_EQ(FindPoseRule("RegistryTest.Controller"), nullptr);
  // A rule is a callable that turns a reading into PoseInputs. This one ignores the reading and
  // sets a flag the test can recognise.
  RegisterPoseRule("RegistryTest.Controller", [](PoseReading&) {
    PoseInputs in;
    in.waving = true;
    return in;
  });
  const PoseRule* rule = FindPoseRule("RegistryTest.Controller");
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(FindPoseRule("RegistryTest.Other"), nullptr);
  Engine engine;
  auto* animator = engine.CreateObject("c")->AddComponent<Animator>();
  PoseMemory memory;
  PoseReading reading(*animator, memory);
  EXPECT_TRUE((*rule)(reading).waving);
  // A default-made rule holds nothing to call. Since the lookup gives null for it, a caller that
  // checks for null can call the result.
  RegisterPoseRule("RegistryTest.Empty", PoseRule());
  EXPECT_EQ(FindPoseRule("RegistryTest.Empty"), nullptr) << "an empty rule serves nobody";
}

// Sets the name and type and leaves the default values as the struct has them.
AnimatorParameter Param(const char* name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = name;
  p.type = type;
  return p;
}

// Holds an animator and the PoseMemory that outlives single readings. Read builds a new
// PoseReading per call, so whatever carries over between calls, such as a latch or a trigger's
// age, has to come from `memory` or the animator.
class PoseReadingTest : public ::testing::Test {
 protected:
  PoseReadingTest() {
    animator = engine.CreateObject("Member")->AddComponent<Animator>();
    animator->parameters = {Param("Walk", AnimatorParameterType::Bool),
                            Param("WalkState", AnimatorParameterType::Float),
                            Param("Jump", AnimatorParameterType::Trigger),
                            Param("Dance", AnimatorParameterType::Trigger),
                            Param("Wave", AnimatorParameterType::Bool)};
    // Rebinding after the list is assigned starts the live values from the new parameters'
    // defaults.
    animator->Rebind();
  }
  // One frame's reading, as the renderer makes it.
  PoseReading Read() { return PoseReading(*animator, memory); }

  Engine engine;
  Animator* animator = nullptr;
  PoseMemory memory;
};

TEST_F(PoseReadingTest, BoolsAsTheyAreVariantsRounded) {
  animator->SetBool("Walk", true);
  EXPECT_TRUE(Read().Bool("Walk"));
  // 0.9999 tells rounding from truncation, which would give 0 and not 1. NaN and infinity have no
  // integer value, and converting them would be undefined behaviour in C++, so they read as 0.
  const struct {
    float value;
    int variant;
  } cases[] = {{2.0f, 2}, {0.9999f, 1}, {1.49f, 1}, {-1.0f, -1}, {std::nanf(""), 0}, {INFINITY, 0}};
  for (const auto& c : cases) {
    animator->SetFloat("WalkState", c.value);
    EXPECT_EQ(Read().Variant("WalkState"), c.variant) << c.value;
  }
  EXPECT_FALSE(Read().Bool("NoSuchBool"));
  EXPECT_EQ(Read().Variant("NoSuchFloat"), 0);
  EXPECT_FALSE(Read().Latched("NoSuchTrigger"));
  // A negative age means that no motion is running; 0 cannot mean that, because it is the age of a
  // trigger just read.
  EXPECT_LT(Read().SinceTrigger("NoSuchTrigger", 1), 0);
  EXPECT_LT(Read().SinceTrigger("Walk", 1), 0) << "a bool is no trigger";
}

TEST_F(PoseReadingTest, ALatchedTriggerIsConsumedAndStaysUntilRebind) {
  EXPECT_FALSE(Read().Latched("Dance"));
  animator->SetTrigger("Dance");
  EXPECT_TRUE(Read().Latched("Dance"));
  EXPECT_FALSE(animator->GetBool("Dance")) << "consumed";
  // A latch has no time limit, unlike the age of a trigger. The animator's own flag is already
  // cleared, so the next true comes from what was remembered.
  engine.Step(5.0f);
  EXPECT_TRUE(Read().Latched("Dance"));
  // The test does not touch `memory` here, so the reading itself has to notice the rebind and drop
  // the latch.
  animator->Rebind();
  EXPECT_FALSE(Read().Latched("Dance"));
  // A bool of that name is read as it is.
  animator->SetBool("Wave", true);
  // A bool is not held: the reading goes false again as soon as the parameter does.
  EXPECT_TRUE(Read().Latched("Wave"));
  animator->SetBool("Wave", false);
  EXPECT_FALSE(Read().Latched("Wave"));
}

TEST_F(PoseReadingTest, ATriggersAgeLastsAsLongAsItsMotion) {
  animator->SetTrigger("Jump");
  // The second argument is the length of the motion in seconds. The first reading consumes the
  // trigger and gives age 0.
  EXPECT_FLOAT_EQ(Read().SinceTrigger("Jump", 0.5f), 0.0f);
  EXPECT_FALSE(animator->GetBool("Jump")) << "consumed";
  engine.Step(0.1f);
  EXPECT_NEAR(Read().SinceTrigger("Jump", 0.5f), 0.1f, 1e-4f);
  // Five more steps bring the age to about 0.6 s, beyond the motion's 0.5 s, so the reading turns
  // negative.
  for (int i = 0; i < 5; ++i) engine.Step(0.1f);
  EXPECT_LT(Read().SinceTrigger("Jump", 0.5f), 0.0f);
  // One more frame after the end makes sure that the finished trigger does not start again by
  // itself.
  engine.Step(0.1f);
  EXPECT_LT(Read().SinceTrigger("Jump", 0.5f), 0.0f) << "over, and forgotten";
  animator->SetTrigger("Jump");
  EXPECT_FLOAT_EQ(Read().SinceTrigger("Jump", 0.5f), 0.0f) << "a new jump starts over";
}

}  // namespace
}  // namespace platform
