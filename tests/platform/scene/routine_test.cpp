// Routines: the first step runs inside the start call, waits of game time, real time, frames and
// conditions, stopping, and the end of a routine whose host goes away.
#include <gtest/gtest.h>

#include "../support/allocation_counter.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/routine_runner.h"

namespace platform {
namespace {

// Drives coroutines hosted by a behaviour and checks when they resume. The routines of Host add a
// word to steps at the points they reach, so the list shows how far each one got. The fixture
// creates one host on a fresh engine; a test starts a routine, which runs at once up to its first
// wait, then calls Frames to step the engine and looks at the list.
class Host : public Behaviour {
 public:
  std::vector<std::string> steps;

  Routine Timed() {
    steps.push_back("begin");
    co_await WaitForSeconds{0.1f};
    steps.push_back("game");
    co_await WaitForSecondsRealtime{0.1f};
    steps.push_back("real");
    co_await NextFrame{};
    steps.push_back("frame");
  }
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    steps.push_back("condition");
  }
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame{};
    }
  }
  Routine Parent() {
    steps.push_back("parent");
    co_await WaitForRoutine{StartCoroutine(Child())};
    steps.push_back("parent done");
  }
  Routine Child() {
    co_await NextFrame{};
    co_await NextFrame{};
    steps.push_back("child done");
  }
  Routine StopsItself() {
    steps.push_back("a");
    // The stop call arrives while this routine is still executing, so the body runs on to the next
    // co_await and is not resumed after it.
    StopAllCoroutines();
    co_await NextFrame{};
    steps.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    host = engine.CreateObject("host")->AddComponent<Host>();
  }
  void TearDown() override { Log::SetEcho(true); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  Engine engine;
  Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitsUseTheirClocks) {
  host->StartCoroutine(host->Timed());
  EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
  engine.clock().timeScale = 0.5f;  // game time runs at half speed: 0.1 s takes 10 frames
  // Each frame adds 0.02 * 0.5 = 0.01 s of game time, so after 9 frames 0.09 s have passed and the
  // 0.1 s wait still holds.
  Frames(9);
  EXPECT_EQ(host->steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(host->steps.back(), "game");
  Frames(4);  // real time is not scaled: 5 frames of 0.02 s
  EXPECT_EQ(host->steps.back(), "game");
  Frames(1);
  EXPECT_EQ(host->steps.back(), "real");
  Frames(1);
  EXPECT_EQ(host->steps.back(), "frame");
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ConditionIsCheckedOncePerFrame) {
  bool flag = true;
  host->StartCoroutine(host->Until(&flag));
  EXPECT_TRUE(host->steps.empty()) << "never resumes in the frame it suspended";
  Frames(1);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"condition"}));
}

TEST_F(RoutineTest, StopOneAndStopAll) {
  RoutineHandle a = host->StartCoroutine(host->Forever());
  host->StartCoroutine(host->Forever());
  Frames(1);
  // Each start ticks once and the frame ticks both again: 2 + 2 = 4. With a stopped, the next
  // frame adds one, giving 5.
  EXPECT_EQ(host->steps.size(), 4u);
  host->StopCoroutine(a);
  Frames(1);
  EXPECT_EQ(host->steps.size(), 5u);
  host->StopAllCoroutines();
  Frames(2);
  EXPECT_EQ(host->steps.size(), 5u);
  host->StopCoroutine(a);  // already stopped: harmless
}

TEST_F(RoutineTest, RoutineMayStopItselfAndWaitForAnother) {
  host->StartCoroutine(host->StopsItself());
  Frames(2);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"a"}));
  host->steps.clear();
  host->StartCoroutine(host->Parent());
  // Child passes two NextFrame waits before Parent can go on; four frames leave room for that
  // without fixing the exact frame in which Parent resumes.
  Frames(4);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"parent", "child done", "parent done"}));
}

TEST_F(RoutineTest, EndsWhenHostIsDestroyedOrDeactivated) {
  host->StartCoroutine(host->Forever());
  host->gameObject().SetActive(false);
  Frames(2);
  EXPECT_EQ(host->steps.size(), 1u);
  host->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(host->steps.size(), 1u) << "reactivation does not restart it";

  {
    LogCapture capture;
    host->gameObject().SetActive(false);
    // Starting on an inactive host yields an empty handle and one warning instead of a running
    // routine.
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    host->gameObject().SetActive(true);
  }

  host->StartCoroutine(host->Forever());
  engine.Destroy(&host->gameObject());
  Frames(3);  // the frame must be freed without resuming (checked by the sanitizers)
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

// Routines whose waits end in the same frame resume in the order they were started, whatever
// their waits were; a routine stopped long before its wait ends is freed at once and its handle
// stays harmless when its place is reused.
TEST_F(RoutineTest, DueRoutinesResumeInStartOrderAndStoppedOnesAreFreed) {
  auto waits = [this](std::string name, float first, float second) -> Routine {
    co_await WaitForSeconds{first};
    if (second > 0) co_await WaitForSeconds{second};
    host->steps.push_back(name);
  };
  auto frames = [this](std::string name) -> Routine {
    co_await NextFrame{};
    co_await NextFrame{};
    co_await NextFrame{};
    co_await NextFrame{};
    co_await NextFrame{};
    host->steps.push_back(name);
  };
  host->StartCoroutine(waits("a", 0.1f, 0));
  host->StartCoroutine(waits("b", 0.04f, 0.06f));
  host->StartCoroutine(frames("c"));
  host->StartCoroutine(waits("d", 0.02f, 0.08f));
  const RoutineHandle hour = host->StartCoroutine(waits("never", 3600, 0));
  Frames(4);
  EXPECT_TRUE(host->steps.empty());
  Frames(1);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"a", "b", "c", "d"}));

  host->StopCoroutine(hour);
  EXPECT_FALSE(engine.routines().IsRunning(hour));
  Frames(1);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
  const RoutineHandle next = host->StartCoroutine(host->Forever());
  EXPECT_FALSE(engine.routines().IsRunning(hour)) << "a reused place is another routine";
  host->StopCoroutine(hour);
  EXPECT_TRUE(engine.routines().IsRunning(next));
}

// Stopping all routines of one host leaves every other host's running, also after routines in
// the middle of a host's list ended.
TEST_F(RoutineTest, StopAllReachesOnlyItsHost) {
  Host* other = engine.CreateObject("other")->AddComponent<Host>();
  RoutineHandle mine[3], theirs[2];
  for (auto& r : mine) r = host->StartCoroutine(host->Forever());
  for (auto& r : theirs) r = other->StartCoroutine(other->Forever());
  host->StopCoroutine(mine[1]);
  Frames(1);  // the stopped one is freed and taken out of its host's list
  host->StopAllCoroutines();
  for (auto& r : mine) EXPECT_FALSE(engine.routines().IsRunning(r));
  for (auto& r : theirs) EXPECT_TRUE(engine.routines().IsRunning(r));
  engine.Destroy(&host->gameObject());
  Frames(2);
  EXPECT_EQ(engine.routines().runningCount(), 2u);
  other->StopAllCoroutines();
  Frames(1);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DisabledHostKeepsRunning) {
  host->StartCoroutine(host->Forever());
  host->SetEnabled(false);
  Frames(2);
  // One tick inside the start call plus one per frame makes 3; disabling the behaviour, unlike
  // deactivating its object, leaves its routines running.
  EXPECT_EQ(host->steps.size(), 3u);
}

class Pulses : public Behaviour {
 public:
  int ticks = 0;
  Routine Pulse(float seconds) {
    for (;;) {
      ++ticks;
      co_await WaitForSeconds{seconds};
    }
  }
};

// What a crowd reserves at the start of a level: room for as many routines as it may start. They
// wait on timers of different lengths, and in one frame all of them stop and as many start again
// (a stopped routine's slot is free only from the next pass, its timer records stay queued until
// pruned): nothing allocates.
TEST(RoutineReserveTest, ReservedRoomCoversAFrameThatStopsAndStartsThemAll) {
  Log::SetEcho(false);
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Pulses>();
  constexpr int kCount = 200;
  engine.routines().Reserve(kCount);
  host->Pulse(0.1f).ReserveFrames(2 * kCount);
  engine.Step(0.02f);
  const uint64_t before = testing::AllocationCount();
  for (int round = 0; round < 3; ++round) {
    host->StopAllCoroutines();
    for (int i = 0; i < kCount; ++i)
      host->StartCoroutine(host->Pulse(0.01f * static_cast<float>(i % 7 + 1)));
    for (int frame = 0; frame < 30; ++frame) engine.Step(0.02f);
  }
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
  EXPECT_GT(host->ticks, 3 * kCount * 4);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
