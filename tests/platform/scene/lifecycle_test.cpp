// Callback order of behaviours through the frame loop: creation, enable, first start, the frame
// phases, disable and destroy, activation cascades and execution order.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "recorder.h"

namespace platform {
namespace {

using testing::CallLog;
using testing::Only;
using testing::Recorder;

// Gives each test a silent log and its own engine. The echo switch is static on Log, so TearDown
// must turn it back on or later tests would run without echo.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  CallLog log;  // declared first: the engine's teardown still writes to it
  Engine engine;
};

// Awake and OnEnable run inside AddComponent, while Start waits for the first Step. A frame of
// 0.02 s holds exactly one physics step, so each phase shows up once.
TEST_F(LifecycleTest, FirstFrameRunsCallbacksInEngineOrder) {
  SceneObject* o = engine.CreateObject("a");
  o->AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable"}))
      << "creation and enable run inside AddComponent";
  engine.Step(0.02f);
  EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                          "a.LateUpdate"}));
  log.clear();
  engine.Destroy(o);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  // The object still gets a whole frame of callbacks after Destroy. OnDisable and OnDestroy come
  // after LateUpdate, in that order.
  engine.Step(0.02f);
  EXPECT_EQ(log,
            (CallLog{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAtFiftyHertz) {
  engine.CreateObject("a")->AddComponent<Recorder>(&log, "a");
  // 0.05 s frames: 2, 3, 2, 3 ... physics steps of 0.02 s.
  int total = 0;
  std::vector<size_t> perFrame;
  for (int i = 0; i < 4; ++i) {
    // Clearing before each Step makes the size below the count for that one frame rather than a
    // running total.
    log.clear();
    engine.Step(0.05f);
    perFrame.push_back(Only(log, "FixedUpdate").size());
    total += static_cast<int>(perFrame.back());
  }
  // Time left over carries into the next frame. 0.05 s gives 2 steps and leaves 0.01 s, then 0.06
  // s gives 3 and leaves nothing. Four frames make 0.2 s, or 10 steps of 0.02 s.
  EXPECT_EQ(total, 10);
  EXPECT_EQ(perFrame, (std::vector<size_t>{2, 3, 2, 3}));
  // A paused game clock runs no physics steps.
  engine.clock().timeScale = 0;
  log.clear();
  engine.Step(0.05f);
  EXPECT_TRUE(Only(log, "FixedUpdate").empty());
  // Update does not depend on the time scale: a paused game still gets one per frame.
  EXPECT_EQ(Only(log, "Update").size(), 1u);
}

// Lower order values run first, and equal values run in creation order even across objects. "late"
// is added first but runs last with 90, and plainA on one object comes ahead of plainB on the
// next.
TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
  SceneObject* o = engine.CreateObject("o");
  o->AddComponent<Recorder>(&log, "late", 90);
  o->AddComponent<Recorder>(&log, "first", -1100);
  o->AddComponent<Recorder>(&log, "plainA");
  o->AddComponent<Recorder>(&log, "second", -1000);
  engine.CreateObject("p")->AddComponent<Recorder>(&log, "plainB");
  log.clear();
  engine.Step(0.01f);  // no physics step
  EXPECT_EQ(Only(log, "Start"),
            (CallLog{"first.Start", "second.Start", "plainA.Start", "plainB.Start", "late.Start"}));
  EXPECT_EQ(Only(log, "Update"), (CallLog{"first.Update", "second.Update", "plainA.Update",
                                          "plainB.Update", "late.Update"}));
}

// Behaviours that have only some of the per-frame steps; the frame calls each step only on those
// that have it, in run order, while others come and go between frames.
class UpdateOnly : public Behaviour {
 public:
  // The log is borrowed, so it must outlive the behaviour. The tag names the behaviour in each
  // entry.
  UpdateOnly(CallLog* log, std::string tag, int order = 0)
      : log_(log), tag_(std::move(tag)), order_(order) {}
  int ExecutionOrder() const override { return order_; }

 protected:
  void Update() override { log_->push_back(tag_ + ".Update"); }

 private:
  CallLog* log_;
  std::string tag_;
  int order_;
};
// Sets no execution order of its own, so two of these run in the order they were created.
class LateOnly : public Behaviour {
 public:
  LateOnly(CallLog* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

 protected:
  void LateUpdate() override { log_->push_back(tag_ + ".LateUpdate"); }

 private:
  CallLog* log_;
  std::string tag_;
};
// Overrides no callback at all. It takes up places among the other behaviours and must neither be
// called nor disturb their order.
class NoSteps : public Behaviour {};

TEST_F(LifecycleTest, PerFrameStepsReachThoseThatHaveThemAsOthersComeAndGo) {
  // These are created first, so removing some of them later opens gaps ahead of the behaviours
  // that do have steps.
  std::vector<SceneObject*> bare;
  for (int i = 0; i < 5; ++i) bare.push_back(engine.CreateObject("bare"));
  for (SceneObject* o : bare) o->AddComponent<NoSteps>();
  SceneObject* a = engine.CreateObject("a");
  a->AddComponent<UpdateOnly>(&log, "a");
  engine.CreateObject("b")->AddComponent<LateOnly>(&log, "b");
  // Created last, but its order of -5 puts it ahead of "a", which has 0.
  engine.CreateObject("c")->AddComponent<UpdateOnly>(&log, "c", -5);
  engine.Step(0.02f);
  EXPECT_EQ(log, (CallLog{"c.Update", "a.Update", "b.LateUpdate"}));
  log.clear();
  // A second frame must match the first: joining the frame and staying in it give the same order.
  engine.Step(0.02f);
  EXPECT_EQ(log, (CallLog{"c.Update", "a.Update", "b.LateUpdate"}));

  // Some go (the list closes up), new ones come between them in run order.
  engine.Destroy(bare[1]);
  engine.Destroy(bare[3]);
  engine.Destroy(a);
  // The requested removals happen at the end of this frame, so "a" still updates here. The log is
  // cleared further down to leave that call out.
  engine.Step(0.02f);
  // With -10 this has to be placed ahead of "c" at -5, while "e" has the same order as "b" and so
  // follows it.
  engine.CreateObject("d")->AddComponent<UpdateOnly>(&log, "d", -10);
  engine.CreateObject("e")->AddComponent<LateOnly>(&log, "e");
  engine.CreateObject("f")->AddComponent<NoSteps>();
  log.clear();
  engine.Step(0.02f);
  EXPECT_EQ(log, (CallLog{"d.Update", "c.Update", "b.LateUpdate", "e.LateUpdate"}));
}

// A behaviour that goes idle and comes back as its script says, in its Update and between frames.
// With `leaves` it tells the engine (SetUpdateIdle); without, it stays in the frame list and returns
// at once from Update while idle: the behaviour the engine's leaving out must be exactly like.
class Idler : public Behaviour {
 public:
  // One scripted act on one idler. The target may be the idler whose Update is running, or one
  // that has already been destroyed.
  struct Action {
    int target;  // index into the world's idlers
    enum { Idle, Resume, Destroy } what;
  };
  Idler(CallLog* log, std::string tag, bool leaves, int order)
      : log_(log), tag_(std::move(tag)), leaves_(leaves), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  // Both kinds remember the state, but the engine is told only when leaves_ is set. That is the
  // single difference between the two runs being compared.
  void Idle(bool idle) {
    idle_ = idle;
    if (leaves_) SetUpdateIdle(idle);
  }
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    // Only the kind that stays in the list checks its flag here. If the engine wrongly called a
    // left-out idler, the call would be logged and the two logs would differ.
    if (idle_ && !leaves_) return;
    log_->push_back(tag_ + ".Update");
    // Runs after the entry is logged, so an idler that idles or destroys itself here still has
    // this call on record.
    if (onUpdate) onUpdate();
  }

 private:
  CallLog* log_;
  std::string tag_;
  bool leaves_;
  int order_;
  bool idle_ = false;
};

// Random scripts of idling, resuming (in others' Update, ahead of or behind the one called, and
// between frames) and destroying: the Update calls made are those of behaviours that never leave
// the list.
TEST(UpdateIdleTest, IdleBehavioursGetExactlyTheCallsOfOnesThatReturnAtOnce) {
  Log::SetEcho(false);
  constexpr int kBehaviours = 24, kFrames = 8;
  // Fixed seeds make a failure repeatable, and the trace names the seed that caused it.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must be above zero. The standard fixes the output of mt19937 but not
    // that of its distributions, so a plain remainder keeps the scripts equal on every platform.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    // script[frame][behaviour]: what it does in its Update; script[frame][kBehaviours]: between
    // frames, before that frame.
    std::vector<std::vector<std::vector<Idler::Action>>> script(
        kFrames, std::vector<std::vector<Idler::Action>>(kBehaviours + 1));
    for (auto& frame : script)
      for (auto& actions : frame)
        for (int n = below(3); n > 0; --n) {
          // Rolls 0 to 8 idle, 9 to 18 resume and 19 destroys. Destroying is kept to 1 in 20 so
          // that enough idlers last through the frames.
          const int roll = below(20);
          actions.push_back({below(kBehaviours), roll < 9    ? Idler::Action::Idle
                                                 : roll < 19 ? Idler::Action::Resume
                                                             : Idler::Action::Destroy});
        }
    std::vector<int> orders(kBehaviours);
    // Orders are -1, 0 or 1. With 24 behaviours sharing three values, many ties have to be settled
    // by creation order.
    for (int& order : orders) order = below(3) - 1;
    std::vector<bool> idleAtStart(kBehaviours);
    for (size_t i = 0; i < idleAtStart.size(); ++i) idleAtStart[i] = below(2) == 0;

    CallLog logs[2];
    // Plays the same script twice, first with idlers that stay in the list and then with idlers
    // that leave it. Script, orders and starting states are drawn before this loop, so both runs
    // get identical input.
    for (int leaves = 0; leaves < 2; ++leaves) {
      Engine engine;
      // Handles rather than pointers, because the script may name an idler that is already gone.
      // Its handle then reads null and the action is skipped.
      std::vector<Handle<Idler>> idlers;
      for (int i = 0; i < kBehaviours; ++i) {
        auto* idler = engine.CreateObject("o")->AddComponent<Idler>(
            &logs[leaves], std::to_string(i), leaves == 1, orders[static_cast<size_t>(i)]);
        // Idles before the first frame, so an idler can be left out before it has ever been
        // stepped.
        if (idleAtStart[static_cast<size_t>(i)]) idler->Idle(true);
        idlers.emplace_back(idler);
      }
      const auto run = [&](const std::vector<Idler::Action>& actions) {
        for (const Idler::Action& a : actions)
          if (Idler* target = idlers[static_cast<size_t>(a.target)].get()) {
            if (a.what == Idler::Action::Destroy)
              engine.Destroy(&target->gameObject());
            else
              target->Idle(a.what == Idler::Action::Idle);
          }
      };
      for (int frame = 0; frame < kFrames; ++frame) {
        // The callbacks are set anew each frame because each one holds its frame number by value.
        // Destroyed idlers are passed over.
        for (int i = 0; i < kBehaviours; ++i)
          if (Idler* idler = idlers[static_cast<size_t>(i)].get())
            idler->onUpdate = [&run, &script, frame, i] {
              run(script[static_cast<size_t>(frame)][static_cast<size_t>(i)]);
            };
        run(script[static_cast<size_t>(frame)][kBehaviours]);
        // The marker ties calls to their frame. Without it, an Update that slipped into the next
        // frame could leave both logs equal.
        logs[leaves].push_back("frame " + std::to_string(frame));
        engine.Step(0.02f);
      }
    }
    ASSERT_EQ(logs[1], logs[0]);
  }
  Log::SetEcho(true);
}

// Many behaviours made and destroyed before they joined the frame, or before their first start,
// leave the others in their order and never run themselves.
TEST_F(LifecycleTest, BehavioursGoneBeforeTheirFirstFrameNeverRun) {
  std::vector<SceneObject*> made;
  for (int i = 0; i < 8; ++i) {
    made.push_back(engine.CreateObject("o" + std::to_string(i)));
    made.back()->AddComponent<Recorder>(&log, "o" + std::to_string(i));
  }
  // Takes the first, the last and two neighbours from the middle, so the list must close up at
  // both ends and over a run of gaps. These pointers must not be used afterwards.
  for (int i : {0, 3, 4, 7}) engine.DestroyImmediate(made[i]);
  for (int i : {5}) engine.Destroy(made[i]);  // still answers this frame: it starts and runs once
  log.clear();
  engine.Step(0.01f);
  EXPECT_EQ(Only(log, "Start"), (CallLog{"o1.Start", "o2.Start", "o5.Start", "o6.Start"}));
  EXPECT_EQ(Only(log, "Update"), (CallLog{"o1.Update", "o2.Update", "o5.Update", "o6.Update"}));
  log.clear();
  engine.Step(0.01f);
  EXPECT_EQ(Only(log, "Update"), (CallLog{"o1.Update", "o2.Update", "o6.Update"}));
}

// Being inactive through a parent is enough to hold back Awake. The child's own active flag is
// never turned off here.
TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child");
  child->transform().SetParent(&parent->transform());
  parent->SetActive(false);
  child->AddComponent<Recorder>(&log, "c");
  engine.Step(0.02f);
  EXPECT_TRUE(log.empty());
  // Awake and OnEnable run inside SetActive, before any Step. Start still waits for the next
  // frame.
  parent->SetActive(true);
  EXPECT_EQ(log, (CallLog{"c.Awake", "c.OnEnable"}));
  engine.Step(0.01f);
  EXPECT_EQ(Only(log, "Start").size(), 1u);
}

TEST_F(LifecycleTest, DeactivationCascadesAndReactivationEnablesAgain) {
  SceneObject* root = engine.CreateObject("root");
  SceneObject* mid = engine.CreateObject("mid");
  SceneObject* leaf = engine.CreateObject("leaf");
  mid->transform().SetParent(&root->transform());
  leaf->transform().SetParent(&mid->transform());
  root->AddComponent<Recorder>(&log, "root");
  mid->AddComponent<Recorder>(&log, "mid");
  auto* leafRec = leaf->AddComponent<Recorder>(&log, "leaf");
  // Disabled before the first Step, so this recorder has not started when the others have. The
  // last check relies on that.
  leafRec->SetEnabled(false);
  engine.Step(0.01f);
  log.clear();

  root->SetActive(false);
  EXPECT_EQ(log, (CallLog{"root.OnDisable", "mid.OnDisable"})) << "the disabled leaf gets nothing";
  // The two flags part here: the leaf's own flag stays on, but an inactive ancestor makes it
  // inactive in the hierarchy.
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  log.clear();
  leafRec->SetEnabled(true);  // no callback while the object is inactive
  EXPECT_TRUE(log.empty());
  root->SetActive(true);
  // Callbacks run from parent to child. The leaf joins in this time because it was enabled while
  // its object was inactive.
  EXPECT_EQ(log, (CallLog{"root.OnEnable", "mid.OnEnable", "leaf.OnEnable"}));
  log.clear();
  engine.Step(0.01f);
  EXPECT_EQ(Only(log, "Start"), (CallLog{"leaf.Start"})) << "start runs once per behaviour";
}

// SetParent itself runs the callbacks, with no Step between. The second check covers the whole
// log, so it also shows that OnDisable did not run again.
TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  SceneObject* off = engine.CreateObject("off");
  off->SetActive(false);
  SceneObject* o = engine.CreateObject("o");
  o->AddComponent<Recorder>(&log, "o");
  log.clear();
  o->transform().SetParent(&off->transform());
  EXPECT_EQ(log, (CallLog{"o.OnDisable"}));
  o->transform().SetParent(nullptr);
  EXPECT_EQ(log, (CallLog{"o.OnDisable", "o.OnEnable"}));
}

TEST_F(LifecycleTest, ChangesDuringUpdateAreSafe) {
  SceneObject* a = engine.CreateObject("a");
  SceneObject* b = engine.CreateObject("b");
  auto* ra = a->AddComponent<Recorder>(&log, "a");
  b->AddComponent<Recorder>(&log, "b");
  engine.Step(0.01f);
  log.clear();
  // a destroys b at once and adds a new behaviour while the update list is walked.
  bool done = false;
  // The flag limits this to one frame. In the next one b would point to a freed object, and a
  // second "new" would be added.
  ra->onUpdate = [&] {
    if (done) return;
    done = true;
    // b comes after a in the list, so its Update was still due in this frame and must be skipped.
    engine.DestroyImmediate(b);
    a->AddComponent<Recorder>(&log, "new");
  };
  engine.Step(0.01f);
  EXPECT_EQ(Only(log, "Update"), (CallLog{"a.Update"})) << "b is gone, new waits for next frame";
  EXPECT_EQ(Only(log, "Start"), (CallLog{"new.Start"})) << "new starts before LateUpdate";
  log.clear();
  engine.Step(0.01f);
  EXPECT_EQ(Only(log, "Update"), (CallLog{"a.Update", "new.Update"}));
}

// Destroy only marks the object, and handles and searches find it until the frame ends. After the
// Step, o and rec point to freed memory, so only the handles are asked.
TEST_F(LifecycleTest, DestroyedObjectStillAnswersLookupsUntilEndOfFrame) {
  SceneObject* o = engine.CreateObject("o");
  auto* rec = o->AddComponent<Recorder>(&log, "o");
  Handle<SceneObject> handle(o);
  Handle<Recorder> recHandle(rec);
  engine.Destroy(o);
  EXPECT_TRUE(o->destroyRequested());
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), rec);
  EXPECT_TRUE(handle);
  engine.Step(0.01f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(recHandle);
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, HandleToFreedObjectReadsEmptyWithoutTouchingIt) {
  // Under AddressSanitizer any read of the freed object through the handle would be reported.
  Handle<Recorder> h;
  {
    SceneObject* o = engine.CreateObject("o");
    h = o->AddComponent<Recorder>(nullptr, "o");
    engine.DestroyImmediate(o);
  }
  // Asked several times, since the first check must not change what later ones see.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(h);
    EXPECT_EQ(h.operator->(), nullptr);
  }
  // Converting an empty handle to a base class must give an empty handle as well.
  Handle<Behaviour> copy = h;
  EXPECT_FALSE(copy);
}

TEST_F(LifecycleTest, DestroyingComponentOnlyAndDelayedDestroy) {
  SceneObject* o = engine.CreateObject("o");
  auto* keep = o->AddComponent<Recorder>(&log, "keep");
  auto* drop = o->AddComponent<Recorder>(&log, "drop");
  // Removes one component and leaves the object and its other component in place.
  engine.Destroy(drop);
  engine.Step(0.01f);
  EXPECT_EQ(o->GetComponent<Recorder>(), keep);
  EXPECT_EQ(o->components().size(), 1u);
  engine.Destroy(o, 0.1f);
  for (int i = 0; i < 4; ++i) engine.Step(0.02f);  // 0.09 s after the request
  EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
  engine.Step(0.02f);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyCallbackMayDestroyMore) {
  SceneObject* a = engine.CreateObject("a");
  SceneObject* b = engine.CreateObject("b");
  auto* ra = a->AddComponent<Recorder>(&log, "a");
  b->AddComponent<Recorder>(&log, "b");
  // b is requested while a's destruction is already under way. The same Step must finish it rather
  // than leave it for the next frame.
  ra->onDestroy = [&] { engine.Destroy(b); };
  engine.Destroy(a);
  engine.Step(0.01f);
  EXPECT_EQ(Only(log, "OnDestroy"), (CallLog{"a.OnDestroy", "b.OnDestroy"}));
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

// Siblings destroyed in the same frame leave their parent's child list together; while they go,
// each still reads its place under the parent, and the survivors keep their order.
class SiblingsDestroyedTogether : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    parent = engine.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    for (int i = 0; i < 6; ++i) {
      SceneObject* child = engine.CreateObject("c" + std::to_string(i));
      // The local position is set after parenting, so child i stands at world x 10 + i: c3 is at
      // 13. Index i means the same child in both vectors.
      child->transform().SetParent(&parent->transform(), false);
      child->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      children.push_back(child);
      recorders.push_back(child->AddComponent<Recorder>(&log, child->name()));
    }
  }
  // Reads the names in child list order, so a comparison checks order as well as membership.
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (const Transform* t : parent->transform().children())
      names.push_back(t->gameObject().name());
    return names;
  }
  SceneObject* parent = nullptr;
  std::vector<SceneObject*> children;
  std::vector<Recorder*> recorders;
};

TEST_F(SiblingsDestroyedTogether, SurvivorsKeepTheirOrderAndTheDoomedTheirPlace) {
  std::vector<float> seenX;
  // The first, the last and two neighbours go, which leaves c1 and c4 as survivors on either side
  // of a gap.
  for (int i : {0, 2, 3, 5}) {
    Transform& t = children[static_cast<size_t>(i)]->transform();
    // t is a reference, so the capture reaches the transform itself and stays valid after the
    // loop. Survivors get no callback, so nothing writes to seenX once the test has returned.
    recorders[static_cast<size_t>(i)]->onDestroy = [&seenX, &t] {
      seenX.push_back(t.position().x);
    };
    engine.Destroy(children[static_cast<size_t>(i)]);
  }
  engine.Step(0.01f);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"c1", "c4"}));
  // 13 is the parent's 10 plus the local 3. A child cut loose too early, with its local position
  // kept, would read 3.
  EXPECT_EQ(seenX, (std::vector<float>{10, 12, 13, 15})) << "world positions under the parent";
  EXPECT_EQ(Only(log, "OnDestroy"),
            (CallLog{"c0.OnDestroy", "c2.OnDestroy", "c3.OnDestroy", "c5.OnDestroy"}));
}

TEST_F(SiblingsDestroyedTogether, ACallbackThatDeletesTheParentTakesTheRestWithIt) {
  // Under AddressSanitizer a sibling left pointing at the freed parent would be reported.
  SceneObject* trigger = engine.CreateObject("trigger");
  // The trigger is requested first, so the parent goes while all six children are still waiting
  // for their own destruction.
  trigger->AddComponent<Recorder>(&log, "trigger")->onDestroy = [&] {
    engine.DestroyImmediate(parent);
  };
  std::vector<float> seenX;
  for (size_t i = 0; i < children.size(); ++i) {
    Transform& t = children[i]->transform();
    recorders[i]->onDestroy = [&seenX, &t] { seenX.push_back(t.position().x); };
  }
  engine.Destroy(trigger);
  for (SceneObject* child : children) engine.Destroy(child);
  engine.Step(0.01f);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  // Six children and the trigger make 7. A child taken with its parent must not be destroyed again
  // when its own request comes up.
  EXPECT_EQ(Only(log, "OnDestroy").size(), children.size() + 1) << "each destroyed once";
  EXPECT_EQ(seenX, (std::vector<float>{10, 11, 12, 13, 14, 15})) << "with the parent, in place";
}

TEST_F(SiblingsDestroyedTogether, ACallbackThatMovesADoomedSiblingStillDestroysIt) {
  SceneObject* other = engine.CreateObject("other");
  // c1 has already been requested when it moves, so its removal has to take it out of the list of
  // its new parent, not the one it had at the time of the request.
  recorders[0]->onDestroy = [&] { children[1]->transform().SetParent(&other->transform()); };
  engine.Destroy(children[0]);
  engine.Destroy(children[1]);
  engine.Step(0.01f);
  EXPECT_EQ(other->transform().childCount(), 0);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"c2", "c3", "c4", "c5"}));
}

// Both calls reach the behaviours at once, without a Step and in creation order.
TEST_F(LifecycleTest, QuitAndFocusReachEveryBehaviour) {
  engine.CreateObject("a")->AddComponent<Recorder>(&log, "a");
  engine.CreateObject("b")->AddComponent<Recorder>(&log, "b");
  log.clear();
  engine.SetFocus(false);
  engine.Shutdown();
  engine.Shutdown();  // only once
  EXPECT_EQ(log, (CallLog{"a.Unfocus", "b.Unfocus", "a.OnApplicationQuit", "b.OnApplicationQuit"}));
}

TEST_F(LifecycleTest, EngineTeardownRunsDestroyCallbacks) {
  // Lives outside the inner block because the inner engine's destructor still writes to it.
  CallLog outer;
  {
    Engine inner;
    inner.CreateObject("x")->AddComponent<Recorder>(&outer, "x");
  }
  EXPECT_EQ(outer.back(), "x.OnDestroy");
  EXPECT_EQ(&Engine::Current(), &engine) << "the previous engine is current again";
}

}  // namespace
}  // namespace platform
