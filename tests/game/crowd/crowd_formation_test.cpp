// The formation: slots behind the leader, followers created at the root and matched to slots,
// jitter, and which operations re-form.
#include "game/crowd/crowd_formation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/crowd/formation_matching.h"
#include "game/crowd_scene.h"
#include "game/support/utils.h"
#include "platform/presentation/animator.h"

namespace crowd_test {
namespace {

constexpr float kJitter = CrowdFormation::JITTER;

class CrowdFormationTest : public CrowdSceneTest {
 protected:
  void SetUp() override { Load(""); }

  // The slot a follower was given: its offset less the jitter, which keeps it within kJitter.
  static bool NearSlot(const glm::vec3& pOffset, const glm::vec3& pSlot) {
    return std::abs(pOffset.x - pSlot.x) <= kJitter && pOffset.y == pSlot.y &&
           std::abs(pOffset.z - pSlot.z) <= kJitter;
  }
};

TEST_F(CrowdFormationTest, OneFollowerStandsCrowdZOffsetBehindTheLeader) {
  crowd->AddPlayerCharacter(1, true);
  ASSERT_EQ(crowd->playerCharacterPositions().size(), 1u);
  EXPECT_EQ(crowd->playerCharacterPositions()[0], glm::vec3(0, 0, -crowd->crowdZOffset));
  EXPECT_TRUE(NearSlot(crowd->playerCharacters()[0]->offset(), glm::vec3(0, 0, -0.8f)));
}

TEST_F(CrowdFormationTest, TwoFollowersWithPointRadiusOne) {
  crowd->playerCharactersRadius = 1.0f;
  crowd->AddPlayerCharacter(2, true);
  const auto& slots = crowd->playerCharacterPositions();
  ASSERT_EQ(slots.size(), 2u);
  // Before the shift: (0, 0, 0) and (-1.043, 0, -0.955); the largest z is 0.
  EXPECT_EQ(slots[0], glm::vec3(0, 0, -0.8f));
  EXPECT_NEAR(slots[1].x, -1.043f, 1e-3f);
  EXPECT_NEAR(slots[1].z, -0.955f - 0.8f, 1e-3f);
}

TEST_F(CrowdFormationTest, NewFollowersAppearAtTheRootAndEveryOneTakesItsOwnSlot) {
  crowd->transform().SetPosition(glm::vec3(2, 0, 7));
  crowd->AddPlayerCharacter(12, true);
  const auto& slots = crowd->playerCharacterPositions();
  ASSERT_EQ(slots.size(), 12u);
  std::set<size_t> taken;
  for (const auto& follower : crowd->playerCharacters()) {
    EXPECT_EQ(follower->transform().position(), glm::vec3(2, 0, 7));
    EXPECT_TRUE(follower->positioned());
    size_t slot = slots.size();
    for (size_t s = 0; s < slots.size(); ++s)
      if (NearSlot(follower->offset(), slots[s]) && !taken.count(s)) slot = s;
    ASSERT_LT(slot, slots.size()) << "an offset near no free slot";
    taken.insert(slot);
  }
  // Every slot lies behind the leader, the front-most crowdZOffset behind it.
  float zMax = -1e9f;
  for (const glm::vec3& s : slots) zMax = std::max(zMax, s.z);
  EXPECT_NEAR(zMax, -crowd->crowdZOffset, 1e-5f);
}

// The slots chosen are those of the reference matching of the followers' positions just before.
TEST_F(CrowdFormationTest, AssignmentIsTheGreedyMatchingOfThePositionsBefore) {
  crowd->AddPlayerCharacter(9, true);
  Frames(40);  // the followers walk to their slots
  std::vector<glm::vec3> before;
  for (const auto& f : crowd->playerCharacters()) before.push_back(f->transform().localPosition());
  crowd->AddPlayerCharacter(5, true);
  before.resize(14, glm::vec3(0.0f));  // the new ones stand at the root
  const auto& slots = crowd->playerCharacterPositions();
  const std::vector<int> expected =
      FormationMatching::MatchQuadratic(before, slots, FormationPass::AfterAdding);
  for (size_t s = 0; s < slots.size(); ++s) {
    ASSERT_NE(expected[s], FormationMatching::NO_FOLLOWER);
    EXPECT_TRUE(
        NearSlot(crowd->playerCharacters()[static_cast<size_t>(expected[s])]->offset(), slots[s]))
        << "slot " << s;
  }
}

TEST_F(CrowdFormationTest, AddingNobodyStillReformsWithFreshJitter) {
  crowd->AddPlayerCharacter(6, true);
  std::vector<glm::vec3> offsets;
  for (const auto& f : crowd->playerCharacters()) offsets.push_back(f->offset());
  crowd->AddPlayerCharacter(0, true);
  int changed = 0;
  for (size_t i = 0; i < offsets.size(); ++i)
    changed += crowd->playerCharacters()[i]->offset() != offsets[i] ? 1 : 0;
  EXPECT_GT(changed, 0);
}

// A subtraction gate on a lone leader removes nobody and does not re-form.
TEST_F(CrowdFormationTest, RemovingFromAnEmptyCrowdDoesNothing) {
  std::unique_ptr<platform::Template> gate =
      TemplateFromText(GateAt(0, "Substraction", 3), "templates/gates/Minus3.json");
  Portal* portal = Spawn<Portal>(*gate, glm::vec3(0, 0, 50));
  const auto slotsBefore = crowd->playerCharacterPositions();
  crowd->UsePortal(*portal);
  EXPECT_EQ(crowd->followerCount(), 0);
  EXPECT_EQ(crowd->playerCharacterPositions(), slotsBefore);
  EXPECT_EQ(label(), "1");
}

TEST_F(CrowdFormationTest, FollowersWalkToTheirSlotsBehindTheMovingRoot) {
  crowd->AddPlayerCharacter(20, true);
  Play();
  Frames(150);  // 3 s of walking
  const glm::vec3 root = crowd->transform().position();
  for (const auto& f : crowd->playerCharacters()) {
    const glm::vec3 at = f->transform().position();
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_NEAR(at.x, root.x + f->offset().x, 0.05f);
    EXPECT_NEAR(at.z, root.z + f->offset().z, 0.05f);
  }
}

// The formation on its own, as the controller owns it: creation at the root, removal newest first
// down to nobody, and followers destroyed by something else dropped from the list and the slots.
TEST_F(CrowdFormationTest, AFormationOfItsOwnAddsRemovesAndForgetsFollowersDestroyedElsewhere) {
  platform::SceneObject* root = engine().CreateObject("Root");
  root->transform().SetPosition(glm::vec3(1, 0, 2));
  platform::SceneObject* container = engine().CreateObject("Container");
  container->transform().SetParent(&root->transform(), false);
  const CrowdFormation::Place place{root->transform(), container->transform(), 0.5f, 1.0f};
  const platform::Template& follower = *crowd->playerCharacterPrefab.asset();

  CrowdFormation formation;
  ASSERT_EQ(formation.Add(follower, 4, place), 4);
  for (const auto& f : formation.followers()) {
    EXPECT_EQ(f->transform().parent(), &container->transform());
    EXPECT_EQ(f->transform().position(), glm::vec3(1, 0, 2));
  }
  const platform::Handle<Player_Character> newest = formation.followers().back();
  EXPECT_EQ(formation.Remove(1, false), 1);
  EXPECT_TRUE(newest->gameObject().destroyRequested());
  EXPECT_EQ(formation.Remove(10, false), 3) << "stops when nobody is left";
  EXPECT_EQ(formation.Remove(1, false), 0);
  EXPECT_TRUE(formation.empty());

  ASSERT_EQ(formation.Add(follower, 3, place), 3);
  const platform::Handle<Player_Character> first = formation.followers()[0];
  const platform::Handle<Player_Character> last = formation.followers()[2];
  engine().Destroy(&formation.followers()[1]->gameObject());
  Frame();
  formation.Walk(root->transform().position(),
                 Player_Character::ParentFrame::Of(&container->transform()));
  ASSERT_EQ(formation.count(), 2);
  EXPECT_EQ(formation.followers()[0], first);
  EXPECT_EQ(formation.followers()[1], last);
  formation.Reposition(FormationPass::AfterRemoving, place);
  EXPECT_EQ(formation.slots().size(), 2u);
  EXPECT_TRUE(first->positioned() && last->positioned());
  formation.Clear();
  EXPECT_TRUE(formation.empty());
  EXPECT_TRUE(first->gameObject().destroyRequested());
}

// A crowd's root moved and turned, the container of its followers below it, and an object
// elsewhere (turned by `pElsewhereTurn` degrees) for followers to be moved under.
struct TurnedRig {
  platform::SceneObject* root;
  platform::SceneObject* container;
  platform::SceneObject* elsewhere;
};

TurnedRig MakeTurnedRig(platform::Engine& engine, float pElsewhereTurn) {
  platform::SceneObject* root = engine.CreateObject("Root");
  root->transform().SetPosition(glm::vec3(1.5f, 0, 2.25f));
  root->transform().SetEulerAngles(glm::vec3(0, 30, 0));
  platform::SceneObject* container = engine.CreateObject("Container");
  container->transform().SetParent(&root->transform(), false);
  platform::SceneObject* elsewhere = engine.CreateObject("Elsewhere");
  elsewhere->transform().SetPosition(glm::vec3(-4, 0, 9));
  elsewhere->transform().SetEulerAngles(glm::vec3(0, pElsewhereTurn, 0));
  return {root, container, elsewhere};
}

// The formation's batch walk lands every follower on the very floats of its own Move, under a
// moved and turned root, for a follower moved under another parent too, and turns each within a
// twentieth of a degree of its own exact turn; a follower destroyed elsewhere is left alone.
TEST_F(CrowdFormationTest, TheBatchWalkGivesEachFollowersOwnMoveAndTurn) {
  const auto [root, container, elsewhere] = MakeTurnedRig(engine(), 0.0f);
  const CrowdFormation::Place place{root->transform(), container->transform(), 0.4f, 1.0f};

  CrowdFormation formation;
  ASSERT_EQ(formation.Add(*crowd->playerCharacterPrefab.asset(), 40, place), 40);
  formation.Reposition(FormationPass::AfterAdding, place);
  formation.followers()[7]->transform().SetParent(&elsewhere->transform(), true);
  engine().Destroy(&formation.followers()[11]->gameObject());
  Frame();
  ASSERT_EQ(formation.count(), 40);  // the destroyed one is still listed until the next walk

  // Followers spread about and turned every way, so that each walk and turn does some work.
  std::mt19937 random(5u);
  std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  for (const auto& f : formation.followers()) {
    if (!f) continue;
    f->transform().SetLocalPosition(glm::vec3(spread(random), 0, spread(random)));
    f->transform().SetLocalRotation(glm::angleAxis(angle(random), glm::vec3(0, 1, 0)));
  }
  const glm::quat heading = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
  const auto frame = Player_Character::ParentFrame::Of(&container->transform());
  for (int step = 0; step < 3; ++step) {
    struct Pose {
      glm::vec3 position;
      glm::quat rotation;
    };
    std::vector<platform::Handle<Player_Character>> live;
    std::vector<Pose> before;
    for (const auto& f : formation.followers()) {
      if (!f) continue;
      live.push_back(f);
      before.push_back({f->transform().localPosition(), f->transform().localRotation()});
    }
    formation.Walk(root->transform().position(), frame, heading);
    ASSERT_EQ(formation.count(), 39);
    for (size_t i = 0; i < live.size(); ++i) {
      SCOPED_TRACE("follower " + std::to_string(i) + ", step " + std::to_string(step));
      platform::Transform& t = live[i]->transform();
      const Pose walked{t.localPosition(), t.localRotation()};
      t.SetLocalPosition(before[i].position);
      t.SetLocalRotation(before[i].rotation);
      live[i]->Move(root->transform().position(), frame);
      live[i]->RotateTowardsVelocity(heading, frame);
      EXPECT_EQ(walked.position, t.localPosition());
      const glm::quat own = t.parent()->rotation() * t.localRotation();
      const glm::quat batch = t.parent()->rotation() * walked.rotation;
      const glm::quat between = glm::inverse(own) * batch;
      EXPECT_LT(
          glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(between.x, between.y, between.z)),
                                         std::abs(between.w))),
          0.05f);
      t.SetLocalRotation(walked.rotation);
    }
  }
}

// The walk reads the followers' parents only after the scene's structure changed: a follower
// moved to another parent between walks walks in that parent's space at the next walk, as its
// own Move does, and a walk under another frame than the last reads them all again.
TEST_F(CrowdFormationTest, AParentChangedBetweenWalksIsSeenAtTheNextWalk) {
  struct Case {
    const char* name;
    // Moves follower 2 (or nothing); returns the parent whose frame the next walks are given.
    std::function<const platform::Transform*(platform::Transform& follower,
                                             platform::Transform& container,
                                             platform::Transform& elsewhere)>
        change;
  };
  const Case cases[] = {
      {"moved under another object",
       [](platform::Transform& f, platform::Transform& c, platform::Transform& e) {
         f.SetParent(&e, true);
         return &c;
       }},
      {"moved to the top of the scene",
       [](platform::Transform& f, platform::Transform& c, platform::Transform&) {
         f.SetParent(nullptr, true);
         return &c;
       }},
      {"walked under another object's frame",
       [](platform::Transform&, platform::Transform&, platform::Transform& e) { return &e; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [root, container, elsewhere] = MakeTurnedRig(engine(), -70.0f);
    const CrowdFormation::Place place{root->transform(), container->transform(), 0.4f, 1.0f};
    CrowdFormation formation;
    ASSERT_EQ(formation.Add(*crowd->playerCharacterPrefab.asset(), 5, place), 5);
    formation.Reposition(FormationPass::AfterAdding, place);

    // Each walk lands every follower on the floats of its own Move under its own parent.
    const auto walk = [&](const platform::Transform* pFrameParent, int pWalk) {
      const auto frame = Player_Character::ParentFrame::Of(pFrameParent);
      std::vector<glm::vec3> before;
      for (const auto& f : formation.followers()) before.push_back(f->transform().localPosition());
      formation.Walk(root->transform().position(), frame);
      for (size_t i = 0; i < before.size(); ++i) {
        platform::Transform& t = formation.followers()[i]->transform();
        const glm::vec3 walked = t.localPosition();
        t.SetLocalPosition(before[i]);
        formation.followers()[i]->Move(root->transform().position());
        EXPECT_EQ(walked, t.localPosition()) << "follower " << i << ", walk " << pWalk;
      }
    };
    for (int w = 0; w < 2; ++w) walk(&container->transform(), w);
    const platform::Transform* next = c.change(formation.followers()[2]->transform(),
                                               container->transform(), elsewhere->transform());
    for (int w = 2; w < 4; ++w) walk(next, w);

    formation.Clear();
    for (platform::SceneObject* o : {root, elsewhere}) engine().Destroy(o);
    Frame();
  }
}

// Walks a formation in its per-frame step, while told to.
class FormationWalker : public platform::Behaviour {
 public:
  CrowdFormation* formation = nullptr;
  const platform::Transform* root = nullptr;
  const platform::Transform* container = nullptr;
  bool walking = true;

 protected:
  void Update() override {
    if (walking) formation->Walk(root->position(), Player_Character::ParentFrame::Of(container));
  }
};

// A crowd's root, the container of its followers below it, and a walker stepping `formation`
// in its per-frame step.
struct WalkedCrowd {
  platform::SceneObject* root;
  platform::SceneObject* container;
  FormationWalker* walker;
  CrowdFormation::Place place() const {
    return {root->transform(), container->transform(), 0.4f, 1.0f};
  }
};

WalkedCrowd MakeWalkedCrowd(platform::Engine& engine, CrowdFormation& formation) {
  platform::SceneObject* root = engine.CreateObject("Root");
  platform::SceneObject* container = engine.CreateObject("Container");
  container->transform().SetParent(&root->transform(), false);
  auto* walker = engine.CreateObject("Walker")->AddComponent<FormationWalker>();
  walker->formation = &formation;
  walker->root = &root->transform();
  walker->container = &container->transform();
  return {root, container, walker};
}

// The walk steps the followers' animation clocks in place of the engine: after every frame each
// clock holds the very float of an animator the engine stepped, through a follower's animator
// disabled and enabled again, a follower joining later, and frames in which the clocks were
// handed back to the engine and nobody walked.
TEST_F(CrowdFormationTest, TheWalkStepsTheFollowersClocksAsTheEngineWould) {
  CrowdFormation formation;
  const WalkedCrowd rig = MakeWalkedCrowd(engine(), formation);
  const CrowdFormation::Place place = rig.place();
  FormationWalker* walker = rig.walker;

  // The engine's own: one beside every follower, one disabled with follower 2, one made with
  // the late follower.
  const auto reference = [&] {
    return engine().CreateObject("Reference")->AddComponent<platform::Animator>();
  };
  platform::Animator* steady = reference();
  platform::Animator* paused = reference();
  platform::Animator* late = nullptr;
  ASSERT_EQ(formation.Add(*crowd->playerCharacterPrefab.asset(), 6, place), 6);
  std::vector<platform::Animator*> against(6, steady);
  against[2] = paused;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame == 3 || frame == 6)
      for (platform::Animator* a : {formation.followers()[2]->animator(), paused})
        a->SetEnabled(frame == 6);
    if (frame == 4) {
      ASSERT_EQ(formation.Add(*crowd->playerCharacterPrefab.asset(), 1, place), 1);
      late = reference();
      against.push_back(late);
    }
    if (frame == 5 || frame == 8) {
      walker->walking = frame == 8;
      formation.DriveClocks(frame == 8);
    }
    Frame();
    ASSERT_EQ(formation.followers().size(), against.size());
    for (size_t i = 0; i < against.size(); ++i)
      EXPECT_EQ(formation.followers()[i]->animator()->stateTime(), against[i]->stateTime())
          << "follower " << i;
  }
  EXPECT_GT(steady->stateTime(), paused->stateTime());
  EXPECT_GT(paused->stateTime(), 0.0f);
}

// Slots are taken into the root's local space and moved back along its forward direction.
// The walk reads the followers' and animators' handles only after some object was deleted: each
// way a follower or its animator can go away between two walks is seen at the next one, the
// follower dropped (or its animator no longer stepped) and nothing freed touched, while the
// others walk on and their clocks keep the engine's floats.
TEST_F(CrowdFormationTest, WhatIsDeletedBetweenWalksIsSeenAtTheNextWalk) {
  struct Case {
    const char* name;
    std::function<void(Player_Character&, platform::Engine&)> takeAway;
    enum { Follower, Animator, Nothing } gone;  // what is deleted in the end
  };
  const Case cases[] = {
      {"follower destroyed",
       [](Player_Character& f, platform::Engine& e) { e.Destroy(&f.gameObject()); },
       Case::Follower},
      {"follower destroyed at once",
       [](Player_Character& f, platform::Engine& e) { e.DestroyImmediate(&f.gameObject()); },
       Case::Follower},
      {"follower destroyed after a delay",
       [](Player_Character& f, platform::Engine& e) { e.Destroy(&f.gameObject(), 0.05f); },
       Case::Follower},
      {"member component destroyed alone",
       [](Player_Character& f, platform::Engine& e) { e.Destroy(&f); }, Case::Follower},
      {"animator destroyed alone",
       [](Player_Character& f, platform::Engine& e) { e.Destroy(f.animator()); }, Case::Animator},
      {"another object destroyed",
       [](Player_Character& f, platform::Engine& e) {
         e.Destroy(e.CreateObject("Bystander"));
         (void)f;
       },
       Case::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrowdFormation formation;
    const WalkedCrowd rig = MakeWalkedCrowd(engine(), formation);
    const CrowdFormation::Place place = rig.place();
    auto* reference = engine().CreateObject("Reference")->AddComponent<platform::Animator>();
    ASSERT_EQ(formation.Add(*crowd->playerCharacterPrefab.asset(), 5, place), 5);
    formation.Reposition(FormationPass::AfterAdding, place);
    for (int frame = 0; frame < 3; ++frame) Frame();

    const platform::Handle<Player_Character> victim = formation.followers()[2];
    const platform::Handle<platform::Animator> victimAnimator = victim->animator();
    c.takeAway(*victim, engine());
    const auto deleted = [&] {
      return (c.gone == Case::Follower && !victim) || (c.gone == Case::Animator && !victimAnimator);
    };
    for (int frame = 0; frame < 8 && !deleted(); ++frame) Frame();
    EXPECT_TRUE(c.gone == Case::Nothing || deleted()) << "never deleted";
    // The next walk reads the handles, those after it do not.
    for (int frame = 0; frame < 4; ++frame) {
      Frame();
      ASSERT_EQ(formation.count(), c.gone == Case::Follower ? 4 : 5) << "frame " << frame;
      for (const auto& f : formation.followers()) {
        ASSERT_TRUE(f);
        if (platform::Animator* a = f->animator()) {
          EXPECT_EQ(a->stateTime(), reference->stateTime()) << "frame " << frame;
        }
      }
    }
    rig.walker->walking = false;
    formation.Clear();
    for (platform::SceneObject* o :
         {rig.root, rig.container, &rig.walker->gameObject(), &reference->gameObject()})
      engine().Destroy(o);
    Frame();
  }
}

// A follower's clock lives in the formation while it drives it. One that leaves takes its clock
// back: removed and replaced by a new follower in the same frame (the newcomer's clock, in the
// place just freed, keeps the engine's float though the leaver is disabled and destroyed at the
// frame's end), its member component destroyed alone (the engine steps its animator again), or
// the whole formation gone with its followers still there (their animators run on their own
// clocks, nothing freed read).
TEST_F(CrowdFormationTest, AFollowerLeavingTheFormationTakesItsClockBack) {
  enum class Leave { RemovedAndReplaced, MemberDestroyed, FormationGone };
  for (Leave leave : {Leave::RemovedAndReplaced, Leave::MemberDestroyed, Leave::FormationGone}) {
    SCOPED_TRACE(static_cast<int>(leave));
    auto formation = std::make_unique<CrowdFormation>();
    const WalkedCrowd rig = MakeWalkedCrowd(engine(), *formation);
    const CrowdFormation::Place place = rig.place();
    const platform::Template& follower = *crowd->playerCharacterPrefab.asset();
    ASSERT_EQ(formation->Add(follower, 4, place), 4);
    for (int frame = 0; frame < 3; ++frame) Frame();

    platform::Handle<platform::Animator> leaver = formation->followers()[3]->animator();
    platform::Handle<platform::Animator> newcomer;
    platform::Animator* reference = nullptr;
    if (leave == Leave::RemovedAndReplaced) {
      ASSERT_EQ(formation->Remove(1, false), 1);
      ASSERT_EQ(formation->Add(follower, 1, place), 1);
      newcomer = formation->followers()[3]->animator();
      reference = engine().CreateObject("Reference")->AddComponent<platform::Animator>();
    } else if (leave == Leave::MemberDestroyed) {
      engine().Destroy(formation->followers()[3].get());
    } else {
      rig.walker->walking = false;
      formation.reset();
    }
    for (int frame = 0; frame < 4; ++frame) {
      const float before = leaver ? leaver->stateTime() : 0.0f;
      Frame();
      if (leave == Leave::RemovedAndReplaced) {
        EXPECT_FALSE(leaver);
        ASSERT_TRUE(newcomer);
        EXPECT_EQ(newcomer->stateTime(), reference->stateTime()) << "frame " << frame;
      } else if (frame > 0) {  // the engine steps it from the frame after it left at the latest
        ASSERT_TRUE(leaver);
        EXPECT_GT(leaver->stateTime(), before) << "frame " << frame;
        EXPECT_FALSE(leaver->clockDriven());
      }
    }
    rig.walker->walking = false;
    if (formation) formation->Clear();
    for (platform::SceneObject* o : {rig.root, &rig.walker->gameObject()}) engine().Destroy(o);
    if (reference) engine().Destroy(&reference->gameObject());
    Frame();
  }
}

TEST(CrowdFormationSlots, MovedAndTurnedRoot) {
  platform::Engine engine;
  platform::SceneObject* root = engine.CreateObject("Root");
  root->transform().SetPosition(glm::vec3(3, 0, 10));
  const glm::vec3 at = root->transform().position();
  const auto world = Utils::GeneratePointsInsideCircle(at, glm::quat(1, 0, 0, 0), 1.0f, 3);
  const auto unturned = CrowdFormation::LocalSlots(root->transform(), world, 0.5f);
  ASSERT_EQ(unturned.size(), 3u);
  // Offsets of radius 1, three points: (0, 0, 0), (-0.903, 0, -0.827), (0.151, 0, 1.725).
  EXPECT_NEAR(unturned[0].z, -1.725f - 0.5f, 1e-3f);
  EXPECT_NEAR(unturned[1].x, -0.903f, 1e-3f);
  EXPECT_NEAR(unturned[2].z, -0.5f, 1e-5f);

  // Turned a quarter to the right, forward is world +x: the slots move back along it, taken
  // literally as a vector subtracted from the local slots.
  root->transform().SetEulerAngles(glm::vec3(0, 90, 0));
  const auto turned = CrowdFormation::LocalSlots(root->transform(), world, 0.5f);
  std::vector<glm::vec3> local;
  float zMax = -1e9f;
  for (const glm::vec3& w : world) {
    local.push_back(root->transform().InverseTransformPoint(w));
    zMax = std::max(zMax, local.back().z);
  }
  const glm::vec3 back = (zMax + 0.5f) * root->transform().forward();
  ASSERT_EQ(turned.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(turned[i].x, local[i].x - back.x, 1e-4f);
    EXPECT_NEAR(turned[i].z, local[i].z - back.z, 1e-4f);
  }
}

TEST(CrowdFormationSlots, NoFollowersNoSlots) {
  platform::Engine engine;
  platform::SceneObject* root = engine.CreateObject("Root");
  EXPECT_TRUE(CrowdFormation::LocalSlots(root->transform(), {}, 1.0f).empty());
}

}  // namespace
}  // namespace crowd_test
