// The crowd member: what each role sets up at creation, props and sign faces, the follow walk and
// turn, and the leader's contacts with idle characters.
#include "game/crowd/crowd_member.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/crowd_scene.h"
#include "platform/physics/collider.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/renderer.h"
#include "platform/scene/routine_runner.h"

namespace crowd_test {
namespace {

// A holder with one character "C" whose member fields are overridden; references in the fields
// name paths from the holder ("C/Body/...").
std::string CharacterWith(const std::string& pFields) {
  // pFields is pasted in as is, so it must be a complete JSON object, braces included. The empty
  // path puts the override on the character's own top object, and the holder above it gives
  // "C/..." references a place to start.
  return R"({"name": "Holder", "children": [{"template": "templates/characters/PlayerCharacter",
             "name": "C", "overrides": [{"path": "", "component": "Player_Character",
             "fields": )" +
         pFields + "}]}]}";
}

// Counts by each object's own active flag, so a hidden parent makes no difference. Each handle is
// followed without a check, so the list must hold live objects.
int ShownCount(const std::vector<platform::Handle<platform::SceneObject>>& pObjects) {
  int shown = 0;
  for (const auto& o : pObjects) shown += o->activeSelf() ? 1 : 0;
  return shown;
}

class CrowdMemberTest : public EngineTest {
 protected:
  // Builds a character from the override text and returns a pointer the caller does not own. If
  // the holder or the component cannot be made, the result is null and the log lines are reported
  // as test failures, which shows why the template was refused.
  Player_Character* Make(const std::string& pFields, const glm::vec3& pAt = glm::vec3(0.0f)) {
    // The fixture stores the template before instantiating it, and keeps it for the whole test. A
    // test may therefore call Make several times, as growing the vector moves only the owning
    // pointers and not the templates.
    templates_.push_back(TemplateFromText(CharacterWith(pFields), "templates/TestCharacter.json"));
    platform::SceneObject* holder =
        platform::Instantiate(*templates_.back(), pAt, glm::quat(1, 0, 0, 0));
    Player_Character* made = holder ? holder->GetComponentInChildren<Player_Character>() : nullptr;
    if (!made)
      for (const platform::LogLine& line : log.lines()) ADD_FAILURE() << line.message;
    return made;
  }
  platform::Material* Material(const std::string& pPath) {
    return ShippedAssets().Find<platform::Material>(pPath);
  }

 private:
  std::vector<std::unique_ptr<platform::Template>> templates_;
};

TEST_F(CrowdMemberTest, ShippedRolesLoad) {
  for (const char* path : {"templates/characters/PlayerCharacter", "templates/characters/Leader",
                           "templates/characters/IdleCharacter"}) {
    // Adds the path to any failure message, since the same checks run for all three roles.
    SCOPED_TRACE(path);
    Player_Character* member = Spawn<Player_Character>(ShippedTemplate(path));
    ASSERT_NE(member, nullptr);
    ASSERT_NE(member->animator(), nullptr);
    ASSERT_NE(member->bodyRenderer(), nullptr);
  }
  // Counted once after the loop, so a warning or error logged while loading any of the three
  // templates fails the test.
  EXPECT_EQ(log.Count(platform::LogType::Warning), 0);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

TEST_F(CrowdMemberTest, TheLeaderWearsItsMaterialAndAttachments) {
  Player_Character* leader =
      Spawn<Player_Character>(ShippedTemplate("templates/characters/Leader"));
  EXPECT_EQ(leader->bodyRenderer()->GetSharedMaterial(0),
            Material("materials/characters/LeaderBody"));
  EXPECT_TRUE(leader->animator()->GetBool("IsLeader"));
  EXPECT_FALSE(leader->animator()->GetBool("Walk")) << "the leader walks from Play on";
  EXPECT_TRUE(leader->megaphone->activeSelf());
  EXPECT_TRUE(leader->leaderHat->activeSelf());
  EXPECT_TRUE(leader->leaderArea->activeSelf());
  EXPECT_FALSE(leader->jumping());
  leader->Play();
  EXPECT_TRUE(leader->animator()->GetBool("Walk"));
}

TEST_F(CrowdMemberTest, AFollowerWalksWithoutContactsAndWithoutLeaderAttachments) {
  // Speed, walk style and props can differ from one follower to the next, so the checks test
  // bounds and the spawn is repeated 20 times.
  for (int i = 0; i < 20; ++i) {
    Player_Character* f =
        Spawn<Player_Character>(ShippedTemplate("templates/characters/PlayerCharacter"));
    EXPECT_FALSE(f->gameObject().GetComponent<platform::Collider>()->enabled());
    EXPECT_FALSE(f->megaphone->activeSelf());
    EXPECT_FALSE(f->leaderHat->activeSelf());
    EXPECT_FALSE(f->leaderArea->activeSelf());
    EXPECT_TRUE(f->animator()->GetBool("Walk"));
    const float walk = f->animator()->GetFloat("WalkState");
    // The value must be a whole number from 0 to walkAnimationCount - 1; with a count of 3, only
    // 0, 1 and 2 would pass.
    EXPECT_EQ(walk, std::floor(walk));
    EXPECT_GE(walk, 0.0f);
    EXPECT_LT(walk, static_cast<float>(f->walkAnimationCount));
    EXPECT_GE(f->speed(), f->minXSpeed);
    EXPECT_LE(f->speed(), f->maxXSpeed);
    // An equality, so it checks both directions: a carrier does not jump, and a follower with
    // empty hands does.
    EXPECT_EQ(f->jumping(), !f->holdingProp()) << "a prop carrier never jumps";
    EXPECT_LE(ShownCount(f->wingProps), 1);
    EXPECT_LE(ShownCount(f->holdingProps), 1);
  }
}

TEST_F(CrowdMemberTest, PropChancesOfOneHundredAlwaysShowExactlyOneOfEach) {
  // Repeated so that a chance of 100 that missed now and then would be likely to show up.
  for (int i = 0; i < 20; ++i) {
    Player_Character* f = Make(R"({"wingPropPercentage": 100, "holdingPropPercentage": 100})");
    EXPECT_EQ(ShownCount(f->wingProps), 1);
    EXPECT_EQ(ShownCount(f->holdingProps), 1);
    EXPECT_TRUE(f->holdingProp());
    EXPECT_TRUE(f->animator()->GetBool("Holding"));
    EXPECT_FALSE(f->jumping());
  }
}

TEST_F(CrowdMemberTest, ACarriedSignShowsAFaceAsItsSecondMaterial) {
  // With a chance of 100 and a list of one entry, the carried prop can only be the sign.
  Player_Character* f =
      Make(R"({"holdingPropPercentage": 100, "holdingProps": [{"ref": "C/Body/Props/Sign"}]})");
  platform::SceneObject& sign = *f->holdingProps[0];
  ASSERT_TRUE(sign.activeSelf());
  auto* mesh = sign.GetComponent<platform::MeshRenderer>();
  // Fatal on a mismatch, because index 1 is read below.
  ASSERT_EQ(mesh->materialCount(), 2);
  EXPECT_EQ(mesh->GetSharedMaterial(0), Material("materials/props/SignBoard"));
  const auto& faces = f->signMaterials;
  // Any entry of signMaterials is accepted, as the test does not fix which face is picked.
  EXPECT_NE(std::find(faces.begin(), faces.end(), mesh->GetSharedMaterial(1)), faces.end());
}

TEST_F(CrowdMemberTest, APropNotNamedSignKeepsItsMaterials) {
  Player_Character* f = Make(
      R"({"holdingPropPercentage": 100, "holdingProps": [{"ref": "C/Body/Props/HeartStick"}]})");
  auto* mesh = f->holdingProps[0]->GetComponentInChildren<platform::MeshRenderer>();
  EXPECT_EQ(mesh->materialCount(), 1);
}

TEST_F(CrowdMemberTest, EmptyPropListsSkipTheirSteps) {
  // Both chances are 100, so it is the empty list and not an unlucky draw that leaves the hands
  // empty. With nothing carried, the follower jumps.
  Player_Character* f = Make(
      R"({"wingPropPercentage": 100, "holdingPropPercentage": 100, "wingProps": [],
          "holdingProps": [], "signMaterials": []})");
  EXPECT_FALSE(f->holdingProp());
  EXPECT_TRUE(f->jumping());
}

TEST_F(CrowdMemberTest, AnIdleCharacterWavesTowardTheCrowdWithAWiderTrigger) {
  Player_Character* idle =
      Spawn<Player_Character>(ShippedTemplate("templates/characters/IdleCharacter"));
  auto* box = idle->gameObject().GetComponent<platform::BoxCollider>();
  EXPECT_FLOAT_EQ(box->size.x, 0.6f + 2.0f);
  EXPECT_TRUE(box->enabled());
  EXPECT_TRUE(idle->animator()->GetBool("Waving"));
  EXPECT_FALSE(idle->animator()->GetBool("Walk"));
  // A forward z of -1 means the character faces back along the z axis.
  EXPECT_NEAR(idle->transform().forward().z, -1.0f, 1e-6f);
  EXPECT_FALSE(idle->holdingProp()) << "idle characters carry nothing";
  EXPECT_FALSE(idle->jumping());
}

TEST_F(CrowdMemberTest, JumpsFireWithinTheIntervalBounds) {
  // Equal bounds fix the interval at 0.1, and a prop chance of 0 is needed because a carrier never
  // jumps. The trigger is absent after four frames and set after the fifth, which fits frames of
  // 0.02 s: 5 x 0.02 = 0.1.
  Player_Character* f = Make(R"({"holdingPropPercentage": 0, "minJumpInterval": 0.1,
                                 "maxJumpInterval": 0.1})");
  Frames(4);
  EXPECT_FALSE(f->animator()->ConsumeTrigger("Jump"));
  Frames(1);
  EXPECT_TRUE(f->animator()->ConsumeTrigger("Jump"));
  // Five more frames must bring another jump, so the interval starts again after each one.
  Frames(5);
  EXPECT_TRUE(f->animator()->ConsumeTrigger("Jump"));
}

// Move approaches the target by dt x rate per axis; a factor above 1 lands on the target.
TEST_F(CrowdMemberTest, MoveFollowsTheTargetAtItsRatesAndLandsWhenTheFactorExceedsOne) {
  // Equal speed bounds take the chance out of the x rate, so exact positions can be worked out.
  Player_Character* f = Make(R"({"minXSpeed": 5, "maxXSpeed": 5, "zSpeed": 10})");
  f->SetOffset(glm::vec3(1, 0, -2));
  // Move takes its time from the last engine step, so the step comes first. The start position is
  // set after it, so nothing that happens during the step can affect the result.
  engine().Step(0.02f);
  f->transform().SetPosition(glm::vec3(0, 0.5f, 0));
  f->Move(glm::vec3(0, 0, 10));                        // target (1, 0, 8)
  EXPECT_FLOAT_EQ(f->transform().position().x, 0.1f);  // 0.02 x 5 of the way
  // The height goes from 0.5 to 0 in a single call; unlike x and z, it is not approached
  // gradually.
  EXPECT_EQ(f->transform().position().y, 0.0f);
  EXPECT_FLOAT_EQ(f->transform().position().z, 1.6f);  // 0.02 x 10 of the way
  engine().Step(0.25f);                                // factors 1.25 and 2.5
  f->Move(glm::vec3(0, 0, 10));
  // Without a cap on the factor, x would overshoot to 0.1 + 1.25 x 0.9 = 1.225 and z to 1.6 + 2.5
  // x 6.4 = 17.6.
  EXPECT_EQ(f->transform().position(), glm::vec3(1, 0, 8));
}

TEST_F(CrowdMemberTest, RotateTowardsVelocityTurnsAtItsRate) {
  Player_Character* f = Make(R"({"rotationSpeed": 10})");
  const glm::quat right = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The factor is 0.02 x 10 = 0.2, and 0.2 of the 90 degree turn is 18. The later step of 0.2
  // gives a factor of 2, which has to stop at the heading.
  engine().Step(0.02f);
  f->RotateTowardsVelocity(right);
  EXPECT_NEAR(glm::degrees(glm::angle(f->transform().rotation())), 18.0f, 1e-3f);
  engine().Step(0.2f);
  f->RotateTowardsVelocity(right);
  EXPECT_NEAR(glm::dot(f->transform().rotation(), right), 1.0f, 1e-6f);
}

// Degrees between two rotations, accurate near zero.
float DegreesBetween(const glm::quat& pA, const glm::quat& pB) {
  // The rotation that leads from pA to pB. Its vector part has the length of the sine of half the
  // angle, and w is the cosine.
  const glm::quat between = glm::inverse(pA) * pB;
  // atan2 stays precise for tiny angles, where an arc cosine near 1 loses digits. The absolute
  // value of w makes q and -q, which are the same rotation, count as zero degrees apart.
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(between.x, between.y, between.z)),
                                        std::abs(between.w)));
}

// A follower's turn keeps to the spherical blend at every angle and factor (both ways round), lands
// on the heading at a factor of 1 or more, and settles on the heading instead of creeping toward it
// through ever smaller (at last subnormal) differences.
TEST(FollowerTurn, FollowsTheSphericalBlendAndSettlesOnTheHeading) {
  const glm::quat from = glm::angleAxis(0.3f, glm::normalize(glm::vec3(0.2f, 1, 0.1f)));
  // The second axis is tilted, so the blend is also tested away from plain turns about the
  // vertical.
  const glm::vec3 axes[] = {glm::vec3(0, 1, 0), glm::normalize(glm::vec3(0.1f, 1, -0.3f))};
  float worst = 0;
  for (const glm::vec3& axis : axes) {
    // Stops at 179.5 degrees, since at 180 both ways round are equally short and the blend has no
    // single answer.
    for (float degrees = 0; degrees < 180; degrees += 0.5f) {
      const glm::quat to = from * glm::angleAxis(glm::radians(degrees), axis);
      // Both signs describe the same rotation, so the turn must take the short way for either one.
      for (const glm::quat& heading : {to, -to}) {
        for (float factor = 0; factor <= 1.0f; factor += 0.05f) {
          const glm::quat turned = Player_Character::TurnedLocalRotation(from, heading, factor);
          EXPECT_NEAR(glm::length(turned), 1.0f, 1e-6f);
          // Only the largest error is kept and checked after the loops, which gives one figure for
          // the whole sweep instead of thousands of separate failures.
          worst = std::max(worst, DegreesBetween(glm::slerp(from, heading, factor), turned));
        }
        // Compared exactly, sign included: a factor of 1 or more returns the heading as it was
        // passed in, even when that is -to.
        EXPECT_EQ(Player_Character::TurnedLocalRotation(from, heading, 1.0f), heading);
        EXPECT_EQ(Player_Character::TurnedLocalRotation(from, heading, 3.0f), heading);
      }
    }
  }
  EXPECT_LT(worst, 0.05f) << "degrees off the spherical blend at worst";

  for (const glm::quat& heading :
       {glm::quat(1, 0, 0, 0), glm::angleAxis(1.0f, glm::vec3(0, 1, 0))}) {
    glm::quat rotation = glm::angleAxis(-2.0f, glm::vec3(0, 1, 0));
    // Each frame leaves about 0.8 of the remaining turn. For the heading with zero components, a
    // plain blend would shrink the difference below the normal float range after roughly 400
    // frames, so 3000 frames leave ample time to show whether it settles.
    for (int frame = 0; frame < 3000; ++frame)
      rotation = Player_Character::TurnedLocalRotation(rotation, heading, 0.2f);
    // Either sign will do here, because both are the same rotation.
    EXPECT_TRUE(rotation == heading || rotation == -heading);
    for (int i = 0; i < 4; ++i) EXPECT_NE(std::fpclassify(rotation[i]), FP_SUBNORMAL);
  }
}

TEST_F(CrowdMemberTest, BlockGameoverLevelCompleteAndResetSetTheirParameters) {
  Player_Character* leader =
      Spawn<Player_Character>(ShippedTemplate("templates/characters/Leader"));
  leader->Block(true);
  EXPECT_TRUE(leader->animator()->GetBool("Block"));
  EXPECT_TRUE(leader->bangingWallFX->isEmitting());
  leader->Block(false);
  EXPECT_FALSE(leader->animator()->GetBool("Block"));
  EXPECT_FALSE(leader->bangingWallFX->isEmitting());
  // Blocks again so that the wall effect is running when Gameover is called; otherwise the next
  // check would pass without Gameover doing anything.
  leader->Block(true);
  leader->Gameover();
  EXPECT_FALSE(leader->bangingWallFX->isEmitting());
  EXPECT_TRUE(leader->animator()->GetBool("Crying"));
  leader->LevelComplete();
  EXPECT_FALSE(leader->megaphone->activeSelf());
  EXPECT_TRUE(leader->animator()->GetBool("Dance"));
  const float dance = leader->animator()->GetFloat("DanceState");
  EXPECT_EQ(dance, std::floor(dance));
  EXPECT_LT(dance, 4.0f);
  // Called after both Gameover and LevelComplete, so one Reset has to clear the crying and the
  // dancing, set the dance style back to 0 and show the megaphone again.
  leader->Reset();
  EXPECT_TRUE(leader->animator()->GetBool("IsLeader"));
  EXPECT_FALSE(leader->animator()->GetBool("Crying"));
  EXPECT_FALSE(leader->animator()->GetBool("Dance"));
  EXPECT_EQ(leader->animator()->GetFloat("DanceState"), 0.0f);
  EXPECT_TRUE(leader->megaphone->activeSelf());

  // A chance of 100 makes this follower a carrier, and the chance of 0 below makes the other a
  // jumper, so both outcomes of LevelComplete are covered.
  Player_Character* carrier = Make(R"({"holdingPropPercentage": 100})");
  carrier->LevelComplete();
  EXPECT_FALSE(carrier->animator()->GetBool("Dance")) << "a prop carrier does not dance";
  Player_Character* jumper = Make(R"({"holdingPropPercentage": 0})");
  // Makes sure the follower was jumping, so that the check after LevelComplete shows a real
  // change.
  ASSERT_TRUE(jumper->jumping());
  jumper->LevelComplete();
  EXPECT_FALSE(jumper->jumping());
  EXPECT_TRUE(jumper->animator()->GetBool("Dance"));
}

// ---- The leader's contacts --------------------------------------------------------------------

class LeaderContactTest : public CrowdSceneTest {};

TEST_F(LeaderContactTest, TouchingAnIdleCharacterAddsAFollowerAtTheRoot) {
  Load(R"({"template": "templates/characters/IdleCharacter", "name": "Idle",
           "position": [0, 0, 3]})");
  // A handle and not a raw pointer, because it is tested again below after the character has been
  // destroyed.
  platform::Handle<Player_Character> idle = InLevel<Player_Character>("Idle");
  ASSERT_TRUE(idle);
  Play();
  // Runs until the contact has added a follower, but fails after 60 frames, so the test does not
  // depend on the exact frame of contact.
  ASSERT_TRUE(FramesUntil([&] { return crowd->followerCount() == 1; }, 60));
  // The label counts the leader as well: one leader and one follower make 2.
  EXPECT_EQ(label(), "2");
  EXPECT_EQ(light(), 1);
  // The handle is checked one frame after the follower count rises, not in the same frame.
  Frame();
  EXPECT_FALSE(idle) << "the idle character is gone";
  const glm::vec3 root = crowd->transform().position();
  EXPECT_LT(glm::distance(crowd->playerCharacters()[0]->transform().position(), root), 0.5f)
      << "the new follower comes into being at the root";
  bool puff = false;
  // The effect is looked for by name among the direct children of the loaded level, so it must be
  // parented there and not under the idle character, which is gone by now.
  for (platform::Transform* child : game->loadedLevel()->transform().children())
    puff = puff || child->gameObject().name() == "PickupFX(Clone)";
  EXPECT_TRUE(puff) << "the pickup effect plays where the idle character stood";
}

// Only the leader reacts; a follower or idle character touching a gate does nothing.
TEST_F(LeaderContactTest, ContactsOfOtherMembersAreIgnored) {
  // The idle character stands at z = -3, the same value the gate is given, so that the two can
  // touch without the leader.
  Load(GateAt(-3, "Addition", 5) + R"(, {"template": "templates/characters/IdleCharacter",
           "name": "Idle", "position": [0, 0, -3]})");
  Frames(5);
  // A trigger that is still enabled shows the gate was not used, and a follower count of 0 shows
  // that neither the gate nor the idle character added anyone.
  EXPECT_TRUE(InLevel<Portal>("Gate")->trigger()->enabled());
  EXPECT_EQ(crowd->followerCount(), 0);
}

}  // namespace
}  // namespace crowd_test
