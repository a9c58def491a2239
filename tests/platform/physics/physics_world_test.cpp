// Trigger reports of the physics world: once per new contact to both objects, the trigger and
// layer filters, colliders that take no part, colliders and objects destroyed between steps and
// inside callbacks, and the broad phase against a test of every pair.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../support/allocation_counter.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

using Contacts = std::vector<std::string>;

// Writes "<own object><-<other collider's object>" for every trigger entered, then runs an
// optional reaction.
class ContactRecorder : public Behaviour {
 public:
  explicit ContactRecorder(Contacts* contacts) : contacts_(contacts) {}
  std::function<void(Collider&)> reaction;

 protected:
  void OnTriggerEnter(Collider& other) override {
    contacts_->push_back(gameObject().name() + "<-" + other.gameObject().name());
    // A copy: the reaction may destroy this behaviour, and the function with it.
    if (auto react = reaction) react(other);
  }

 private:
  Contacts* contacts_;
};

class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  // An object with a recorder and a sphere of radius 0.5 at x.
  SceneObject* Ball(const std::string& name, float x, bool trigger = false) {
    SceneObject* o = engine.CreateObject(name);
    o->transform().SetPosition({x, 0, 0});
    o->AddComponent<ContactRecorder>(&contacts);
    o->AddComponent<SphereCollider>()->isTrigger = trigger;
    return o;
  }
  void MoveTo(SceneObject* o, float x) { o->transform().SetPosition({x, 0, 0}); }
  void ClearScene() {
    for (SceneObject* root :
         std::vector<SceneObject*>(engine.scenes().GetActiveScene()->GetRootGameObjects()))
      engine.DestroyImmediate(root);
  }
  // Runs one physics step and returns what it reported.
  Contacts StepContacts() {
    contacts.clear();
    engine.physics().Step();
    return contacts;
  }

  void BroadPhaseAgreesWithEveryPair(int count);

  Contacts contacts;  // before the engine: its teardown may still run callbacks
  Engine engine;
};

TEST_F(PhysicsWorldTest, EnterIsReportedOnceToBothAndAgainAfterLeaving) {
  SceneObject* gate = Ball("gate", 0, /*trigger=*/true);
  SceneObject* walker = Ball("walker", 5);
  EXPECT_EQ(StepContacts(), Contacts{});
  MoveTo(walker, 0.8f);
  EXPECT_EQ(StepContacts(), (Contacts{"gate<-walker", "walker<-gate"}));
  EXPECT_EQ(StepContacts(), Contacts{}) << "still overlapping: no new report";
  MoveTo(walker, 0.2f);
  EXPECT_EQ(StepContacts(), Contacts{}) << "moving inside the trigger is no new contact";
  MoveTo(walker, 3);
  EXPECT_EQ(StepContacts(), Contacts{});
  MoveTo(walker, 0.9f);
  EXPECT_EQ(StepContacts(), (Contacts{"gate<-walker", "walker<-gate"})) << "entered again";
  MoveTo(gate, 10);
  EXPECT_EQ(StepContacts(), Contacts{});
}

// Colliders keep their placement between steps: moving, turning or scaling an object above one,
// giving it another parent, or changing its center must still move it.
TEST_F(PhysicsWorldTest, AKeptPlacementFollowsEveryChangeAboveAndOfTheCenter) {
  struct Change {
    const char* what;
    std::function<void(Transform& holder, Collider& c, Transform& elsewhere)> apply;
  };
  const Change changes[] = {
      {"holder moved",
       [](Transform& h, Collider&, Transform&) {
         h.SetLocalPosition({-16, 0, 0});
       }},
      {"holder turned",
       [](Transform& h, Collider&, Transform&) {
         h.SetLocalEulerAngles({0, 180, 0});
       }},
      {"holder scaled",
       [](Transform& h, Collider&, Transform&) {
         h.SetLocalScale({-1, 1, 1});
       }},
      {"holder given another parent",
       [](Transform& h, Collider&, Transform& e) { h.SetParent(&e, false); }},
      {"center changed",
       [](Transform&, Collider& c, Transform&) {
         c.center = {-16, 0, 0};
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Ball("gate", -8, /*trigger=*/true);
    Transform& elsewhere = engine.CreateObject("elsewhere")->transform();
    elsewhere.SetPosition({-16, 0, 0});
    Transform& holder = engine.CreateObject("holder")->transform();
    SceneObject* walker = Ball("walker", 0);
    walker->transform().SetParent(&holder, false);
    walker->transform().SetLocalPosition(
        {8, 0, 0});  // far from the gate; each change brings it to x -8
    EXPECT_EQ(StepContacts(), Contacts{});
    change.apply(holder, *walker->GetComponent<Collider>(), elsewhere);
    EXPECT_EQ(StepContacts(), (Contacts{"gate<-walker", "walker<-gate"}));
    ClearScene();
  }
}

// Colliders keep their world shape while nothing moves: a change of a shape's own fields alone must
// still reach the next step. Each collider starts at the origin, clear of a gate at x -8, and each
// change makes it reach the gate.
TEST_F(PhysicsWorldTest, AKeptShapeFollowsEveryChangeOfItsOwnFields) {
  struct Change {
    const char* what;
    std::function<Collider*(SceneObject&)> make;
    std::function<void(Collider&)> apply;
  };
  auto box = [](SceneObject& o) { return o.AddComponent<BoxCollider>(); };
  auto sphere = [](SceneObject& o) { return o.AddComponent<SphereCollider>(); };
  auto capsule = [](SceneObject& o) {
    CapsuleCollider* c = o.AddComponent<CapsuleCollider>();
    c->height = 16;  // along y: clear of the gate
    return c;
  };
  const Change changes[] = {
      {"box size", box,
       [](Collider& c) {
         static_cast<BoxCollider&>(c).size = {16, 1, 1};
       }},
      {"sphere radius", sphere, [](Collider& c) { static_cast<SphereCollider&>(c).radius = 7.6f; }},
      {"capsule radius", capsule,
       [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 7.6f; }},
      {"capsule direction", capsule,
       [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; }},
      {"capsule height", capsule,
       [](Collider& c) {
         auto& capsuleCollider = static_cast<CapsuleCollider&>(c);
         capsuleCollider.direction = 0;
         capsuleCollider.height = 1;
         capsuleCollider.worldShape();  // kept short along x
         capsuleCollider.height = 16;
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Ball("gate", -8, /*trigger=*/true);
    SceneObject* walker = engine.CreateObject("walker");
    walker->AddComponent<ContactRecorder>(&contacts);
    Collider* collider = change.make(*walker);
    EXPECT_EQ(StepContacts(), Contacts{});
    change.apply(*collider);
    EXPECT_EQ(StepContacts(), (Contacts{"gate<-walker", "walker<-gate"}));
    ClearScene();
  }
}

TEST_F(PhysicsWorldTest, AContactNeedsATriggerOnEitherSide) {
  const struct {
    bool first, second;
    size_t reports;
  } cases[] = {{false, false, 0}, {true, false, 2}, {false, true, 2}, {true, true, 2}};
  for (const auto& c : cases) {
    SceneObject* a = Ball("a", 0, c.first);
    SceneObject* b = Ball("b", 0.5f, c.second);
    EXPECT_EQ(StepContacts().size(), c.reports) << c.first << " " << c.second;
    engine.DestroyImmediate(a);
    engine.DestroyImmediate(b);
  }
}

TEST_F(PhysicsWorldTest, FrameLoopStepsPhysicsAfterFixedUpdate) {
  // A behaviour that moves its object into the trigger during the physics step's FixedUpdate.
  struct Mover : Behaviour {
    void FixedUpdate() override { transform().SetPosition({0, 0, 0}); }
  };
  Ball("trigger", 0, true);
  SceneObject* walker = Ball("walker", 5);
  walker->AddComponent<Mover>();
  contacts.clear();
  engine.Step(0.02f);
  EXPECT_EQ(contacts, (Contacts{"trigger<-walker", "walker<-trigger"}));
}

TEST_F(PhysicsWorldTest, LayerCollisionMatrix) {
  SceneObject* a = Ball("a", 0, true);
  SceneObject* b = Ball("b", 0.5f);
  a->layer = 8;
  b->layer = 9;
  Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9)) << "the matrix is symmetric";
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
  EXPECT_EQ(StepContacts(), Contacts{});
  b->layer = 10;
  EXPECT_EQ(StepContacts().size(), 2u) << "other layer pairs still collide";
  b->layer = 9;
  EXPECT_EQ(StepContacts(), Contacts{});
  Physics::IgnoreLayerCollision(8, 9, false);
  EXPECT_EQ(StepContacts().size(), 2u) << "restored: the still-overlapping pair is new";

  Physics::IgnoreLayerCollision(3, 3);
  a->layer = b->layer = 3;
  EXPECT_EQ(StepContacts(), Contacts{}) << "a layer can ignore itself";
  engine.physics().ResetLayerCollisions();
  EXPECT_EQ(StepContacts().size(), 2u);

  LogCapture log;
  Physics::IgnoreLayerCollision(32, 0);
  Physics::IgnoreLayerCollision(0, -1);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].message.find("IgnoreLayerCollision(32, 0)"), std::string::npos);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0)) << "a refused call changes nothing";
}

// Ways of keeping an overlapping collider out of contacts, and of letting it back in.
struct ExclusionCase {
  const char* name;
  std::function<void(SceneObject* object, SceneObject* parent)> exclude;
  std::function<void(SceneObject* object, SceneObject* parent)> restore;
};

TEST_F(PhysicsWorldTest, DisabledCollidersAndInactiveObjectsTakeNoPart) {
  const ExclusionCase cases[] = {
      {"collider disabled",
       [](SceneObject* o, SceneObject*) { o->GetComponent<Collider>()->SetEnabled(false); },
       [](SceneObject* o, SceneObject*) { o->GetComponent<Collider>()->SetEnabled(true); }},
      {"object inactive", [](SceneObject* o, SceneObject*) { o->SetActive(false); },
       [](SceneObject* o, SceneObject*) { o->SetActive(true); }},
      {"parent inactive", [](SceneObject*, SceneObject* p) { p->SetActive(false); },
       [](SceneObject*, SceneObject* p) { p->SetActive(true); }},
  };
  for (const ExclusionCase& c : cases) {
    for (bool excludeTrigger : {true, false}) {
      SceneObject* trigger = Ball("trigger", 0, true);
      SceneObject* walker = Ball("walker", 5);
      SceneObject* parent = engine.CreateObject("parent");
      SceneObject* excluded = excludeTrigger ? trigger : walker;
      excluded->transform().SetParent(&parent->transform());
      c.exclude(excluded, parent);
      MoveTo(walker, 0.5f);
      EXPECT_EQ(StepContacts(), Contacts{}) << c.name << (excludeTrigger ? " (trigger)" : "");
      c.restore(excluded, parent);
      EXPECT_EQ(StepContacts(), (Contacts{"trigger<-walker", "walker<-trigger"})) << c.name;
      // Leaving contacts while overlapping ends the contact: coming back is a new one.
      c.exclude(excluded, parent);
      EXPECT_EQ(StepContacts(), Contacts{}) << c.name;
      c.restore(excluded, parent);
      EXPECT_EQ(StepContacts().size(), 2u) << c.name;
      ClearScene();
    }
  }
}

TEST_F(PhysicsWorldTest, CollidersOfOneObjectNeverReportEachOther) {
  SceneObject* o = Ball("o", 0, true);
  o->AddComponent<BoxCollider>()->isTrigger = true;
  EXPECT_EQ(StepContacts(), Contacts{});
  // Two colliders of one object against another are two contacts.
  Ball("other", 0.5f);
  EXPECT_EQ(StepContacts().size(), 4u);
}

TEST_F(PhysicsWorldTest, CollidersAndObjectsDestroyedBetweenSteps) {
  SceneObject* trigger = Ball("trigger", 0, true);
  SceneObject* walker = Ball("walker", 0.5f);
  EXPECT_EQ(StepContacts().size(), 2u);
  // The collider goes at once; the world must not keep it in its previous contacts.
  engine.DestroyImmediate(walker->GetComponent<Collider>());
  EXPECT_EQ(engine.physics().colliderCount(), 1u);
  EXPECT_EQ(StepContacts(), Contacts{});
  walker->AddComponent<SphereCollider>();
  EXPECT_EQ(StepContacts(), (Contacts{"trigger<-walker", "walker<-trigger"}))
      << "a new collider in the same place is a new contact";

  // Deferred destruction: the object takes part in nothing once destruction is asked for.
  SceneObject* late = Ball("late", -0.5f);
  engine.Destroy(late);
  EXPECT_EQ(StepContacts(), Contacts{});
  engine.Step(0.0f);  // the end of the frame deletes it
  EXPECT_EQ(engine.physics().colliderCount(), 2u);
  EXPECT_EQ(StepContacts(), Contacts{});

  engine.DestroyImmediate(trigger);
  EXPECT_EQ(StepContacts(), Contacts{});
  EXPECT_EQ(engine.physics().colliderCount(), 1u);
}

// Colliders switched off and on and destroyed in a mixed order: every one still enabled, and only
// those, meets the trigger, whichever list places the bookkeeping moved them through.
TEST_F(PhysicsWorldTest, ManyCollidersSwitchedAndDestroyedInAnyOrder) {
  Ball("trigger", 0, true);
  std::vector<SceneObject*> walkers;
  for (int i = 0; i < 20; ++i) walkers.push_back(Ball("w" + std::to_string(i), 0.1f));
  EXPECT_EQ(StepContacts().size(), 40u);
  for (int i = 0; i < 20; i += 2) walkers[i]->GetComponent<Collider>()->SetEnabled(false);
  for (int i : {0, 3, 4, 9, 19}) engine.DestroyImmediate(walkers[i]->GetComponent<Collider>());
  for (int i : {2, 6}) walkers[i]->GetComponent<Collider>()->SetEnabled(true);
  walkers[7]->GetComponent<Collider>()->SetEnabled(true);  // already enabled: no change
  EXPECT_EQ(engine.physics().colliderCount(), 16u);
  for (SceneObject* w : walkers) MoveTo(w, 5);  // leave, then come back: every contact is new
  EXPECT_EQ(StepContacts(), Contacts{});
  for (SceneObject* w : walkers) MoveTo(w, 0.1f);
  std::set<std::string> expected;
  for (int i : {1, 2, 5, 6, 7, 11, 13, 15, 17})
    expected.insert("w" + std::to_string(i) + "<-trigger");
  std::set<std::string> reached;
  for (const std::string& c : StepContacts())
    if (c.rfind("trigger<-", 0) != 0) reached.insert(c);
  EXPECT_EQ(reached, expected);
}

// What a trigger callback does to the other side of its contact.
struct ReactionCase {
  const char* name;
  std::function<void(Engine&, SceneObject& self, Collider& other)> react;
  Contacts expected;  // with a trigger "t" (created first) entered by "w"
  size_t collidersLeft;
};

TEST_F(PhysicsWorldTest, CallbacksThatDestroyOrDeactivateTheOtherSideAreSafe) {
  const ReactionCase cases[] = {
      {"destroys it at once",
       [](Engine& e, SceneObject&, Collider& other) { e.DestroyImmediate(&other.gameObject()); },
       {"t<-w"},
       1},
      {"destroys its collider at once",
       [](Engine& e, SceneObject&, Collider& other) { e.DestroyImmediate(&other); },
       {"t<-w"},
       1},
      {"asks for its destruction",
       [](Engine& e, SceneObject&, Collider& other) { e.Destroy(&other.gameObject()); },
       {"t<-w"},
       2},
      {"deactivates it",
       [](Engine&, SceneObject&, Collider& other) { other.gameObject().SetActive(false); },
       {"t<-w"},
       2},
      {"disables its collider",
       [](Engine&, SceneObject&, Collider& other) { other.SetEnabled(false); },
       {"t<-w"},
       2},
      {"destroys itself at once",
       [](Engine& e, SceneObject& self, Collider&) { e.DestroyImmediate(&self); },
       {"t<-w"},
       1},
  };
  for (const ReactionCase& c : cases) {
    SceneObject* t = Ball("t", 0, true);
    SceneObject* w = Ball("w", 0.5f);
    t->GetComponent<ContactRecorder>()->reaction = [&c, this, t](Collider& other) {
      c.react(engine, *t, other);
    };
    EXPECT_EQ(StepContacts(), c.expected) << c.name;
    EXPECT_EQ(engine.physics().colliderCount(), c.collidersLeft) << c.name;
    EXPECT_EQ(StepContacts(), Contacts{}) << c.name;
    engine.Step(0.0f);  // carries out deferred destruction
    ClearScene();
    EXPECT_EQ(engine.physics().colliderCount(), 0u) << c.name;
    (void)w;
  }
}

TEST_F(PhysicsWorldTest, ACallbackRemovingAThirdColliderDropsItsPendingContacts) {
  // "t" overlaps "a" and "b"; its first contact destroys "b" before b's contact is delivered.
  SceneObject* t = Ball("t", 0, true);
  Ball("a", 0.6f);
  Handle<SceneObject> b = Ball("b", -0.6f);
  t->GetComponent<ContactRecorder>()->reaction = [&](Collider& other) {
    if (other.gameObject().name() == "a" && b) engine.DestroyImmediate(b.get());
  };
  EXPECT_EQ(StepContacts(), (Contacts{"t<-a", "a<-t"}));
}

TEST_F(PhysicsWorldTest, AColliderDisabledByACallbackMakesNoSecondContactInTheSameStep) {
  // A gate disables its collider when the walker's first collider enters; the walker's second
  // collider, overlapping in the same step, must not use the gate again.
  SceneObject* gate = Ball("gate", 0, true);
  SceneObject* walker = Ball("walker", 0.5f);
  walker->AddComponent<BoxCollider>();
  int uses = 0;
  walker->GetComponent<ContactRecorder>()->reaction = [&](Collider& other) {
    ++uses;
    other.SetEnabled(false);
  };
  StepContacts();
  EXPECT_EQ(uses, 1);
  (void)gate;
}

TEST_F(PhysicsWorldTest, StepInsideACallbackIsRefused) {
  SceneObject* t = Ball("t", 0, true);
  Ball("w", 0.5f);
  t->GetComponent<ContactRecorder>()->reaction = [&](Collider&) { engine.physics().Step(); };
  LogCapture log;
  EXPECT_EQ(StepContacts(), (Contacts{"t<-w", "w<-t"}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].type, LogType::Error);
}

TEST_F(PhysicsWorldTest, ACollidersAtAnUndefinedPlaceIsLeftOut) {
  Ball("t", 0, true);
  SceneObject* lost = Ball("lost", 0);
  lost->transform().SetPosition({std::nanf(""), 0, 0});
  Ball("w", 0.5f);
  EXPECT_EQ(StepContacts(), (Contacts{"t<-w", "w<-t"}));
}

TEST_F(PhysicsWorldTest, StepsAllocateNothingOnceWarm) {
  // Objects without behaviours, so that only the world's own work is counted. A row of trigger
  // boxes, a crowd of spheres over them, and one sphere that enters and leaves every other step.
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = engine.CreateObject("box");
    o->transform().SetPosition({static_cast<float>(i), 0, 0});
    o->AddComponent<BoxCollider>()->isTrigger = true;
  }
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = engine.CreateObject("ball");
    o->transform().SetPosition({static_cast<float>(i % 20), 0.1f * static_cast<float>(i / 20), 0});
    o->AddComponent<SphereCollider>();
  }
  SceneObject* visitor = engine.CreateObject("visitor");
  visitor->AddComponent<SphereCollider>();
  auto step = [&](int n) {
    visitor->transform().SetPosition({n % 2 ? 5.0f : 50.0f, 0, 0});
    engine.physics().Step();
  };
  for (int n = 0; n < 4; ++n) step(n);
  const uint64_t before = testing::AllocationCount();
  for (int n = 0; n < 20; ++n) step(n);
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
  EXPECT_GT(engine.physics().lastStep().overlapping, 200u);
}

// A crowd's spare followers wait with their colliders off and are switched on one after another
// during play: the step's lists already have room for every registered collider.
TEST_F(PhysicsWorldTest, CollidersSwitchedOnLaterAllocateNothing) {
  SceneObject* gate = engine.CreateObject("gate");
  gate->AddComponent<BoxCollider>()->isTrigger = true;
  std::vector<Collider*> spares;
  for (int i = 0; i < 300; ++i) {
    SceneObject* o = engine.CreateObject("spare");
    o->transform().SetPosition({0, 0.001f * static_cast<float>(i), 0});
    Collider* c = o->AddComponent<SphereCollider>();
    c->SetEnabled(false);
    spares.push_back(c);
  }
  engine.physics().Step();
  const uint64_t before = testing::AllocationCount();
  for (Collider* c : spares) {
    c->SetEnabled(true);
    engine.physics().Step();
  }
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
  EXPECT_EQ(engine.physics().lastStep().overlapping, 300u);
}

// Random scenes of every shape kind: the sweep must find exactly the contacts that testing every
// pair finds, step after step while the colliders move. A few dozen colliders are sorted another
// way than hundreds; both sizes are played, the track shortened with the count.
TEST_F(PhysicsWorldTest, BroadPhaseFindsWhatTestingEveryPairFinds) {
  for (const int count : {300, 40, 63, 64}) {
    SCOPED_TRACE(std::to_string(count) + " colliders");
    BroadPhaseAgreesWithEveryPair(count);
    ClearScene();
    Physics::IgnoreLayerCollision(1, 2, false);
  }
}

void PhysicsWorldTest::BroadPhaseAgreesWithEveryPair(int count) {
  std::mt19937 random(7u);
  const float length = 12.0f * static_cast<float>(count) / 300.0f;
  std::uniform_real_distribution<float> coord(-12.0f, 12.0f), along(-length, length),
      unit(0.0f, 1.0f);
  std::vector<Collider*> colliders;
  for (int i = 0; i < count; ++i) {
    SceneObject* o = engine.CreateObject("c" + std::to_string(i));
    o->AddComponent<ContactRecorder>(&contacts);
    o->transform().SetEulerAngles({unit(random) * 360, unit(random) * 360, unit(random) * 360});
    o->layer = static_cast<int>(unit(random) * 3);
    Collider* c = nullptr;
    switch (i % 3) {
      case 0:
        c = o->AddComponent<BoxCollider>();
        static_cast<BoxCollider*>(c)->size = {0.5f + unit(random), 0.5f + unit(random), 1.5f};
        break;
      case 1:
        c = o->AddComponent<SphereCollider>();
        break;
      case 2:
        c = o->AddComponent<CapsuleCollider>();
        static_cast<CapsuleCollider*>(c)->direction = i % 2;
        break;
    }
    c->isTrigger = unit(random) < 0.4f;
    colliders.push_back(c);
  }
  Physics::IgnoreLayerCollision(1, 2);
  std::set<std::pair<uint64_t, uint64_t>> before;
  for (int step = 0; step < 6; ++step) {
    for (Collider* c : colliders)
      c->transform().SetPosition({coord(random) * 0.5f, coord(random) * 0.1f, along(random)});
    // Every pair, directly.
    std::set<std::pair<uint64_t, uint64_t>> now;
    Contacts expected;
    std::vector<WorldShape> shapes;
    for (Collider* c : colliders) shapes.push_back(c->worldShape());
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        Collider* a = colliders[i];
        Collider* b = colliders[j];
        if (!a->isTrigger && !b->isTrigger) continue;
        if (Physics::GetIgnoreLayerCollision(a->gameObject().layer, b->gameObject().layer))
          continue;
        if (!Overlaps(shapes[i], shapes[j])) continue;
        now.insert({a->GetInstanceID(), b->GetInstanceID()});
        if (!before.count({a->GetInstanceID(), b->GetInstanceID()})) {
          expected.push_back(a->gameObject().name() + "<-" + b->gameObject().name());
          expected.push_back(b->gameObject().name() + "<-" + a->gameObject().name());
        }
      }
    Contacts got = StepContacts();
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << "step " << step;
    EXPECT_EQ(engine.physics().lastStep().overlapping, now.size()) << "step " << step;
    EXPECT_GT(now.size(), static_cast<size_t>(count / 15))
        << "the scene should be dense enough to test something";
    before = now;
  }
}

}  // namespace
}  // namespace platform
