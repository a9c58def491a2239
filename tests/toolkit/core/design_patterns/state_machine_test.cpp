// The state machine: registration of the object's states, switching (and not switching), exact
// class lookup, forwarding the frame's calls to the current state only, and the global relay.
#include "toolkit/core/design_patterns/state_machine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "toolkit/core/design_patterns/scratch_engine.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"
#include "toolkit/core/design_patterns/state_machine_updater.h"

namespace {

using VantoraTools::Core::DesignPatterns::State;
using VantoraTools::Core::DesignPatterns::StateMachineHost;

// Tests a state machine by having each state write its calls to one global list. The fixture puts
// two states and then their machine on one object; tests switch states or step the engine and
// compare the list with the expected order. The list outlives each test, so it is cleared in SetUp
// and again wherever earlier calls would blur a comparison.
std::vector<std::string> g_calls;

class Door : public StateMachineHost<Door> {};

class Recording : public State<Door> {
 public:
  explicit Recording(std::string name = "state") : label(std::move(name)) {}
  std::string label;
  // Start and End call the base version before recording, so its own work still happens when a
  // state is switched.
  void StartState() override {
    State::StartState();
    g_calls.push_back(label + ".Start");
  }
  void UpdateState() override { g_calls.push_back(label + ".Update"); }
  void FixedUpdateState() override { g_calls.push_back(label + ".FixedUpdate"); }
  void LateUpdateState() override { g_calls.push_back(label + ".LateUpdate"); }
  void EndState() override {
    State::EndState();
    g_calls.push_back(label + ".End");
  }
};
class Open : public Recording {
 public:
  Open() : Recording("open") {}
};
class Closed : public Recording {
 public:
  Closed() : Recording("closed") {}
};
// It inherits Closed's constructor and so the label "closed" too; tests have to tell it apart by
// pointer, not by label.
class Locked : public Closed {};  // a subclass of Closed, not a Closed for GetState

class StateMachineTest : public patterns_test::ScratchEngineTest {
 protected:
  void SetUp() override {
    ScratchEngineTest::SetUp();
    g_calls.clear();
    object = e().CreateObject("door");
    open = object->AddComponent<Open>();
    closed = object->AddComponent<Closed>();
    // The machine comes last because it collects the states already on the object when it is
    // created. States added later need AddState.
    door = object->AddComponent<Door>();
  }
  platform::SceneObject* object = nullptr;
  Open* open = nullptr;
  Closed* closed = nullptr;
  Door* door = nullptr;
};

TEST_F(StateMachineTest, CreationRegistersTheObjectsStatesInOrder) {
  ASSERT_EQ(door->States().size(), 2u);
  EXPECT_EQ(door->States()[0], open);
  EXPECT_EQ(door->States()[1], closed);
  EXPECT_EQ(open->Context(), door);
  EXPECT_EQ(door->State(), nullptr) << "the machine starts without a current state";
  // Activate is a query here: it tells whether this state is the current one.
  EXPECT_FALSE(open->Activate());
}

TEST_F(StateMachineTest, SwitchingEndsTheOldStateAndStartsTheNew) {
  struct Step {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and receive the door and its states
    // as arguments.
    void (*act)(Door&, Open&, Closed&);
    std::vector<std::string> calls;
    const char* current;  // label, or "" for none
  };
  // The steps share one door and each starts where the last one ended, so their order matters:
  // none, open, open, closed, closed, none, none.
  const Step steps[] = {
      {"enable open", [](Door&, Open& o, Closed&) { o.EnableState(); }, {"open.Start"}, "open"},
      {"same state again", [](Door& d, Open& o, Closed&) { d.SwitchToState(&o); }, {}, "open"},
      {"by class",
       [](Door& d, Open&, Closed&) { d.SwitchToState<Closed>(); },
       {"open.End", "closed.Start"},
       "closed"},
      {"a class without a state leaves the current one",
       [](Door& d, Open&, Closed&) { d.SwitchToState<Locked>(); },
       {},
       "closed"},
      {"disable the current state",
       [](Door&, Open&, Closed& c) { c.DisableState(); },
       {"closed.End"},
       ""},
      {"none again", [](Door& d, Open&, Closed&) { d.SwitchToState(); }, {}, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    g_calls.clear();
    s.act(*door, *open, *closed);
    EXPECT_EQ(g_calls, s.calls);
    // The cast holds because every state on this door derives from Recording.
    const std::string current =
        door->State() ? static_cast<Recording*>(door->State())->label : std::string();
    EXPECT_EQ(current, s.current);
    EXPECT_EQ(open->Activate(), current == "open");
    EXPECT_EQ(closed->Activate(), current == "closed");
  }
}

TEST_F(StateMachineTest, OnlyTheCurrentStateGetsTheFrameCalls) {
  e().Step(0.02f);
  EXPECT_TRUE(g_calls.empty()) << "no current state, no calls";
  open->EnableState();
  // Drops the "open.Start" entry, leaving just the calls of the next frame.
  g_calls.clear();
  e().Step(0.02f);
  // One step of 0.02 is expected to bring exactly one fixed update, ahead of the other two calls.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"open.FixedUpdate", "open.Update", "open.LateUpdate"}));
  open->DisableState();
  g_calls.clear();
  e().Step(0.02f);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(StateMachineTest, GetStateMatchesTheExactClassFirstRegistered) {
  Closed* second = object->AddComponent<Closed>();
  Locked* locked = object->AddComponent<Locked>();
  // Both states were added after the machine was created, so they must be registered by hand.
  door->AddState(second);
  door->AddState(locked);
  EXPECT_EQ(door->GetState<Closed>(), closed) << "the first of two Closed states";
  EXPECT_EQ(door->GetState<Locked>(), locked);
  EXPECT_EQ(door->GetState<Recording>(), nullptr) << "a base class does not match";

  // Removing the current state keeps it current; removal takes the first occurrence only.
  door->SwitchToState(closed);
  // The list is now open, closed, second, locked, closed. Removing closed takes the earlier entry,
  // so second is the first exact match; removing second leaves open, locked, closed, and the
  // lookup skips locked and finds closed.
  door->AddState(closed);
  door->RemoveState(closed);
  EXPECT_EQ(door->State(), closed);
  EXPECT_EQ(door->GetState<Closed>(), second);
  door->RemoveState(second);
  EXPECT_EQ(door->GetState<Closed>(), closed) << "its second registration is still there";
}

TEST_F(StateMachineTest, ADestroyedCurrentStateStopsTheCalls) {
  open->EnableState();
  e().Destroy(open);
  // Lets the destruction finish. Whatever that frame recorded is discarded, so only the frame
  // after it is judged.
  e().Step(0.02f);
  g_calls.clear();
  e().Step(0.02f);
  EXPECT_TRUE(g_calls.empty());
  // The machine answers null for a destroyed state, as current state and in lookup, although
  // RemoveState was not called.
  EXPECT_EQ(door->State(), nullptr);
  EXPECT_EQ(door->GetState<Open>(), nullptr);
}

TEST_F(StateMachineTest, UpdaterRelaysTheFrameToItsListeners) {
  using VantoraTools::Core::DesignPatterns::Helpers::StateMachineUpdater;
  // The fixture runs no start-up scan, so the updater has to be created here.
  VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>::InitializeAll(e());
  StateMachineUpdater* updater = StateMachineUpdater::Instance();
  ASSERT_NE(updater, nullptr);
  // Listeners are added as update, fixed, late but expected as fixed, update, late, so the order
  // comes from the engine's frame. The door has no current state and adds nothing to the list.
  updater->OnUpdate.Add([] { g_calls.push_back("update"); });
  updater->OnFixedUpdate.Add([] { g_calls.push_back("fixed"); });
  updater->OnLateUpdate.Add([] { g_calls.push_back("late"); });
  g_calls.clear();
  e().Step(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"fixed", "update", "late"}));
}

}  // namespace
