// The scene model on its own, without an engine: what it tells the behaviours' bookkeeping
// (through BehaviourLifecycle) and when, what it asks of it while a scene is built or refused,
// the clock and routines its objects reach, and physics reporting to a handler instead of the
// engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/installed.h"
#include "platform/base/log.h"
#include "platform/display/screen.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

// Writes each call into a list; carries out deletion at once, without callbacks.
class LifecycleLog : public BehaviourLifecycle {
 public:
  Calls calls;

  void OnBehaviourAdded(Behaviour& b) override { calls.push_back("added " + b.name()); }
  void OnActivationChanged(SceneObject& o, bool nowActive) override {
    calls.push_back("active " + o.name() + (nowActive ? " on" : " off"));
  }
  void OnBehaviourEnabledChanged(Behaviour& b) override {
    calls.push_back("enabled " + b.name() + (b.enabled() ? " on" : " off"));
  }
  void SuspendCallbacks() override {
    ++suspended;
    calls.push_back("suspend");
  }
  void ResumeCallbacks() override {
    --suspended;
    calls.push_back("resume");
  }
  bool callbacksSuspended() const override { return suspended > 0; }
  void Activate(SceneObject& root) override { calls.push_back("activate " + root.name()); }
  void Destroy(Object*, float) override { calls.push_back("destroy"); }
  void DestroyImmediate(Object* object) override {
    auto* so = dynamic_cast<SceneObject*>(object);
    calls.push_back("destroy now " + (so ? so->name() : std::string("?")));
    if (so) DeleteTree(so);
  }
  void DeleteTree(SceneObject* root) override {
    if (Scene* s = root->scene(); s && !root->transform().parent()) {
      auto& roots = const_cast<std::vector<SceneObject*>&>(s->GetRootGameObjects());
      roots.erase(std::find(roots.begin(), roots.end(), root));
    }
    delete root;
  }

  int suspended = 0;
};

class Probe : public Behaviour {};

class SceneModelTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  Clock clock;
  Screen screen;
  RoutineRunner routines{clock};
  LifecycleLog lifecycle;
  SceneManager scenes{clock, screen, routines, lifecycle};
};

TEST_F(SceneModelTest, ChangesAreReportedToTheBookkeepingOnceEach) {
  SceneObject* parent = scenes.CreateObject("parent");
  SceneObject* child = scenes.CreateObject("child");
  child->transform().SetParent(&parent->transform(), false);
  Probe* probe = child->AddComponent<Probe>();

  parent->SetActive(false);
  parent->SetActive(false);  // no change, no call
  child->SetActive(false);   // inactive already through its parent: no call
  child->SetActive(true);
  parent->SetActive(true);
  probe->SetEnabled(false);
  probe->SetEnabled(false);
  // Moving an active object under an inactive one deactivates it.
  SceneObject* other = scenes.CreateObject("other");
  other->SetActive(false);
  child->transform().SetParent(&other->transform(), false);

  EXPECT_EQ(lifecycle.calls,
            (Calls{"added child", "active parent off", "active parent on", "enabled child off",
                   "active other off", "active child off"}));
  EXPECT_EQ(&child->scenes(), &scenes);
  EXPECT_EQ(&child->scenes().clock(), &clock) << "objects reach the clock through their scene";
}

TEST_F(SceneModelTest, ABuiltSceneIsActivatedAndARefusedOneRemoved) {
  scenes.AddScene("Good", [this](Scene& into, std::string&) {
    scenes.CreateObject("a", &into);
    scenes.CreateObject("b", &into);
    return true;
  });
  scenes.AddScene("Bad", [this](Scene& into, std::string& error) {
    scenes.CreateObject("half", &into);
    error = "expected a list of objects";
    return false;
  });

  ASSERT_NE(scenes.LoadScene("Good"), nullptr);
  EXPECT_EQ(lifecycle.calls, (Calls{"suspend", "resume", "activate a", "activate b"}));
  lifecycle.calls.clear();
  EXPECT_EQ(scenes.LoadScene("Bad"), nullptr);
  EXPECT_EQ(lifecycle.calls, (Calls{"suspend", "resume", "destroy now half"}));
  EXPECT_EQ(lifecycle.suspended, 0);
  EXPECT_EQ(scenes.GetActiveScene()->name(), "Good") << "a refused scene changes nothing";
}

// A routine times its waits with the clock of the routine list it runs in.
Routine WaitThenCount(int* steps) {
  ++*steps;
  co_await WaitForSeconds{0.1f};
  ++*steps;
}

TEST_F(SceneModelTest, RoutinesRunOnTheSceneModelsClock) {
  SceneObject* host = scenes.CreateObject("host");
  Probe* probe = host->AddComponent<Probe>();
  int steps = 0;
  probe->StartCoroutine(WaitThenCount(&steps));
  EXPECT_EQ(steps, 1) << "the first step runs inside the call";
  for (int frame = 0; frame < 4; ++frame) {
    clock.Advance(0.02f);
    routines.ResumeReady();
  }
  EXPECT_EQ(steps, 1);
  clock.Advance(0.02f);
  routines.ResumeReady();
  EXPECT_EQ(steps, 2);
}

TEST_F(SceneModelTest, PhysicsReportsToTheHandlerItWasGiven) {
  PhysicsWorld world;
  Installed<PhysicsWorld>::Scope installed(world);
  Calls contacts;
  world.SetTriggerHandler([&](SceneObject& target, Collider& other) {
    contacts.push_back(target.name() + "<-" + other.gameObject().name());
  });
  SceneObject* a = scenes.CreateObject("a");
  SceneObject* b = scenes.CreateObject("b");
  a->AddComponent<SphereCollider>()->isTrigger = true;
  b->AddComponent<SphereCollider>();
  world.Step();
  EXPECT_EQ(contacts, (Calls{"a<-b", "b<-a"}));
  world.Step();
  EXPECT_EQ(contacts.size(), 2u) << "a contact is reported once, when it begins";

  // Without a handler a step still tracks contacts, and tells no one.
  world.SetTriggerHandler(nullptr);
  b->transform().SetPosition({5, 0, 0});
  world.Step();
  b->transform().SetPosition({0, 0, 0});
  world.Step();
  EXPECT_EQ(contacts.size(), 2u);
}

}  // namespace
}  // namespace platform
