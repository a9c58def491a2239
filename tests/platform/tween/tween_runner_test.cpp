// The tween runner through the engine's frame loop with 0.02 s frames: timing, loops, clocks,
// kill and complete, callbacks that change the tween list, destroyed targets, allocations.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/allocation_counter.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/tween_runner.h"

namespace platform {
namespace {

constexpr float kFrame = 0.02f;

// A plain component holding the values that tests animate.
class Holder : public Behaviour {
 public:
  float value = 0;
  glm::vec3 vector{0.0f};
  Color color = Color::black();
  glm::quat rotation{1, 0, 0, 0};
  // Raised by the setter that TweenValue builds, so a test can tell "written with the same value"
  // from "not written at all".
  int writes = 0;
};

// Creates a tween in its first Update, to show when such a tween starts moving.
class Starter : public Behaviour {
 public:
  Holder* holder = nullptr;
  void Update() override {
    // Update runs each frame; without this check a new tween would be added every time.
    if (made) return;
    made = true;
    // Copied to a local so that the functions capture the holder's pointer and do not depend on
    // this component.
    Holder* h = holder;
    engine()
        .tweens()
        .To(
            h, [h] { return h->value; }, [h](float v) { h->value = v; }, 1.0f, 0.2f)
        .SetEase(Ease::Linear);
  }
  bool made = false;
};

// Each test gets a new engine with one object and one Holder on it. TweenValue makes the usual
// tween of that holder's value and returns it, so that a test can chain its settings; Steps then
// runs the frames.
class TweenRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    object = engine.CreateObject("holder");
    holder = object->AddComponent<Holder>();
  }
  void TearDown() override { Log::SetEcho(true); }

  TweenRunner& tweens() { return engine.tweens(); }
  Tween& TweenValue(float to, float duration, Holder* h = nullptr) {
    // Without a given holder the fixture's own is used. The pointer is settled here because the
    // functions below capture it by value.
    if (!h) h = holder;
    return tweens().To(
        h, [h] { return h->value; },
        [h](float v) {
          h->value = v;
          ++h->writes;
        },
        to, duration);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }

  // Declared before the engine, so it is destroyed after it; callbacks that write to it do not
  // outlive it.
  std::vector<std::string> log;
  Engine engine;
  SceneObject* object = nullptr;
  Holder* holder = nullptr;
};

TEST_F(TweenRunnerTest, LinearTweenFollowsTheClockAndEndsExactlyOnTime) {
  int completions = 0;
  TweenValue(1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  for (int frame = 1; frame < 10; ++frame) {
    engine.Step(kFrame);
    // 0.02 s is a tenth of the duration, so each frame adds 0.1.
    EXPECT_NEAR(holder->value, frame * 0.1f, 1e-5f) << "frame " << frame;
  }
  EXPECT_EQ(completions, 0);
  engine.Step(kFrame);  // ten frames of 0.02 s (a hair under 0.2 s in floats) end it
  EXPECT_EQ(holder->value, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens().IsTweening(holder));
  // Further frames after the end must not run the completion a second time.
  Steps(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenRunnerTest, DefaultEaseIsOutQuadAndEasesAreApplied) {
  TweenValue(1.0f, 0.2f);
  Steps(5);
  // Half time with out-quad gives 1 - 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(holder->value, 0.75f, 1e-5f);

  Holder* other = object->AddComponent<Holder>();
  // The curve ends at 2, so progress 0.2 gives 0.4 of the change. The result of a curve is not
  // clamped to the target value.
  TweenValue(1.0f, 0.2f, other).SetEase(AnimationCurve::Linear(0, 0, 1, 2));
  Steps(2);
  EXPECT_NEAR(other->value, 0.4f, 1e-5f) << "a curve may leave 0..1";
}

TEST_F(TweenRunnerTest, TweenMadeInUpdateStartsFromTheFrameItWasMadeIn) {
  auto* starter = engine.CreateObject("starter")->AddComponent<Starter>();
  starter->holder = holder;
  engine.Step(kFrame);  // made in this frame's Update: no time has passed for it yet
  ASSERT_TRUE(starter->made);
  EXPECT_EQ(holder->value, 0.0f);
  // The first step did not count for this tween, so these five are its first half, and it ends
  // with the eleventh step in all.
  Steps(5);
  EXPECT_NEAR(holder->value, 0.5f, 1e-5f);
  Steps(5);
  EXPECT_EQ(holder->value, 1.0f);
  EXPECT_FALSE(tweens().IsTweening(holder));
}

TEST_F(TweenRunnerTest, DelayWaitsThenReadsTheStartValue) {
  TweenValue(1.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
  EXPECT_TRUE(tweens().IsTweening(holder)) << "a tween in its delay counts as running";
  // Four steps are 0.08 s of the 0.1 s delay, and the setter has not been called once.
  Steps(4);
  EXPECT_EQ(holder->writes, 0);
  holder->value = 0.5f;  // changed during the delay: the tween starts from here
  Steps(1);              // the delay ends
  EXPECT_EQ(holder->value, 0.5f);
  Steps(5);
  // The change now runs from 0.5 to 1, so half of it gives 0.75; a start read when the tween was
  // made would give 0.5.
  EXPECT_NEAR(holder->value, 0.75f, 1e-5f);
  Steps(5);
  EXPECT_EQ(holder->value, 1.0f);
}

// One check of a looping tween: how many frames to run, the value expected then, and whether the
// tween must still be running. A loop count of -1 means endless.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  int frames;
  float expected;
  bool running;
};

// 0 -> 1 over 0.2 s (ten frames), linear.
constexpr LoopCase kLoopCases[] = {
    {"yoyo, half way up", LoopType::Yoyo, 2, 5, 0.5f, true},
    {"yoyo, at the top", LoopType::Yoyo, 2, 10, 1.0f, true},
    {"yoyo, half way down", LoopType::Yoyo, 2, 15, 0.5f, true},
    {"yoyo, two loops end at the start", LoopType::Yoyo, 2, 20, 0.0f, false},
    {"yoyo, three loops end at the end", LoopType::Yoyo, 3, 30, 1.0f, false},
    {"restart, back at the start", LoopType::Restart, 2, 10, 0.0f, true},
    {"restart, second pass", LoopType::Restart, 2, 13, 0.3f, true},
    {"restart, ends at the end", LoopType::Restart, 2, 20, 1.0f, false},
    {"incremental, second pass", LoopType::Incremental, 3, 15, 1.5f, true},
    {"incremental, third pass", LoopType::Incremental, 3, 25, 2.5f, true},
    {"incremental, ends after three changes", LoopType::Incremental, 3, 30, 3.0f, false},
    {"endless yoyo", LoopType::Yoyo, -1, 57, 0.3f, true},
    {"endless incremental", LoopType::Incremental, -1, 52, 5.2f, true},
    {"zero loops play once", LoopType::Yoyo, 0, 10, 1.0f, false},
};

// The passes are counted in tens of frames. Endless yoyo after 57 has five passes behind it and is
// 0.7 into a downward one, so it reads 0.3. Endless incremental after 52 has gained five whole
// changes and 0.2 of the next, 5.2. At the exact end of a pass yoyo still shows the top, while
// restart already shows the start.
TEST_F(TweenRunnerTest, LoopsAtChosenTimes) {
  for (const LoopCase& c : kLoopCases) {
    // A new holder for each case starts from 0, untouched by the values of earlier cases.
    Holder* h = object->AddComponent<Holder>();
    TweenValue(1.0f, 0.2f, h).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Steps(c.frames);
    EXPECT_NEAR(h->value, c.expected, 1e-4f) << c.name;
    EXPECT_EQ(tweens().IsTweening(h), c.running) << c.name;
    // Several cases are still running here, two of them without end; they would otherwise be
    // stepped along with the later ones.
    tweens().KillAll();
  }
}

TEST_F(TweenRunnerTest, UnscaledTweensRunWhileTheGameIsPaused) {
  Holder* real = object->AddComponent<Holder>();
  TweenValue(1.0f, 0.2f).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on unscaled time; the one above follows the time scale of the
  // clock.
  TweenValue(1.0f, 0.2f, real).SetEase(Ease::Linear).SetUpdate(true);
  engine.clock().timeScale = 0;
  Steps(5);
  EXPECT_EQ(holder->value, 0.0f);
  EXPECT_NEAR(real->value, 0.5f, 1e-5f);
  // At half speed five frames give the scaled tween 0.05 s, a quarter of its duration, while the
  // unscaled one reaches its tenth full frame and ends.
  engine.clock().timeScale = 0.5f;
  Steps(5);
  EXPECT_NEAR(holder->value, 0.25f, 1e-5f);
  EXPECT_EQ(real->value, 1.0f);
}

// One way of ending a tween early: its loops, whether it is completed or just killed, the value it
// must be left with and the callbacks in the order they must run.
struct EndCase {
  const char* name;
  LoopType type;
  int loops;
  bool complete;  // Complete, or Kill
  float expected;
  std::vector<std::string> calls;
};

// Completing goes to the value after the last loop, not to the end of the current pass: two yoyo
// loops finish at 0, three increments at 3. An endless tween has no such value, so Complete only
// kills it where it stands and skips the completion callback. A completed tween also runs its kill
// callback, after the completion.
TEST_F(TweenRunnerTest, KillAndCompleteByTarget) {
  // 0 -> 1 over 0.2 s, linear, ended after three frames (value 0.3).
  const std::vector<EndCase> cases = {
      {"kill stays where it is", LoopType::Restart, 1, false, 0.3f, {"kill"}},
      {"complete jumps to the end", LoopType::Restart, 1, true, 1.0f, {"complete", "kill"}},
      {"complete, two yoyo loops", LoopType::Yoyo, 2, true, 0.0f, {"complete", "kill"}},
      {"complete, three yoyo loops", LoopType::Yoyo, 3, true, 1.0f, {"complete", "kill"}},
      {"complete, three increments", LoopType::Incremental, 3, true, 3.0f, {"complete", "kill"}},
      {"complete, endless: killed", LoopType::Restart, -1, true, 0.3f, {"kill"}},
  };
  for (const EndCase& c : cases) {
    // The recorded calls are compared as a whole, so those of the previous case have to go first.
    log.clear();
    Holder* h = object->AddComponent<Holder>();
    TweenValue(1.0f, 0.2f, h)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Steps(3);
    // Both calls return how many tweens they ended, here the single one on this holder.
    const int ended = c.complete ? tweens().Complete(h) : tweens().Kill(h);
    EXPECT_EQ(ended, 1) << c.name;
    EXPECT_NEAR(h->value, c.expected, 1e-5f) << c.name;
    EXPECT_EQ(log, c.calls) << c.name;
    EXPECT_FALSE(tweens().IsTweening(h)) << c.name;
    const float after = h->value;
    Steps(2);
    EXPECT_EQ(h->value, after) << c.name << ": an ended tween never moves again";
    // The ended tween is not counted again, even though its target still exists.
    EXPECT_EQ(tweens().Kill(h), 0) << c.name;
  }
}

TEST_F(TweenRunnerTest, KillWithCompleteAndCompleteBeforeTheDelayEnds) {
  holder->value = 2;
  TweenValue(5.0f, 0.2f).SetDelay(1.0f).OnComplete([&] { log.push_back("complete"); });
  Steps(2);
  // The tween has not begun, since only 0.04 s of its 1 s delay have passed. Completing it still
  // sets the end value and runs the completion.
  EXPECT_EQ(tweens().Kill(holder, true), 1);
  EXPECT_EQ(holder->value, 5.0f);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

TEST_F(TweenRunnerTest, TargetsAreKeptApart) {
  Holder* other = object->AddComponent<Holder>();
  TweenValue(1.0f, 0.2f);
  TweenValue(1.0f, 0.2f, other);
  EXPECT_EQ(tweens().Kill(holder), 1);
  EXPECT_FALSE(tweens().IsTweening(holder));
  EXPECT_TRUE(tweens().IsTweening(other));
  // A null target stands for no target, not for all of them; the tween on the other holder must
  // survive this call.
  EXPECT_EQ(tweens().Kill(nullptr), 0);
  EXPECT_EQ(tweens().activeCount(), 1);
}

TEST_F(TweenRunnerTest, HandlesFollowOneTweenOnly) {
  // The reference that TweenValue returns is turned into a handle, which may be kept after the
  // tween has ended.
  TweenHandle first = TweenValue(1.0f, 0.2f);
  EXPECT_TRUE(first.IsActive());
  first.Kill();
  EXPECT_FALSE(first.IsActive());
  Steps(1);  // the slot is freed and may be reused
  TweenHandle second = TweenValue(1.0f, 0.2f);
  // The first handle may point at the slot that the second tween now uses, so it has to recognise
  // that its own tween is gone.
  first.Complete();  // stale: must not touch the new tween
  first.Kill();
  EXPECT_TRUE(second.IsActive());
  EXPECT_TRUE(tweens().IsTweening(holder));
  second.Kill(true);
  EXPECT_EQ(holder->value, 1.0f);
  EXPECT_FALSE(second.IsActive());
  // A handle whose tween has ended gives null, so its result has to be checked before use.
  EXPECT_EQ(second.get(), nullptr);
}

TEST_F(TweenRunnerTest, HandleOutlivingItsRunnerReadsInactive) {
  // Declared outside the scope of the inner engine, so that it is still there after the runner it
  // refers to has been destroyed.
  TweenHandle kept;
  {
    Engine inner;
    SceneObject* o = inner.CreateObject("o");
    Holder* h = o->AddComponent<Holder>();
    kept = inner.tweens().To(
        h, [h] { return h->value; }, [h](float v) { h->value = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Kill(true);  // nothing left to touch
}

TEST_F(TweenRunnerTest, TweensRunInCreationOrder) {
  for (const char* name : {"a", "b", "c"})
    tweens().To(
        holder, [this] { return holder->value; },
        [this, name](float v) {
          holder->value = v;
          log.push_back(name);
        },
        1.0f, 1.0f);
  engine.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TweenRunnerTest, CompletionStartsTheNextTweenOnTheSameTarget) {
  // Cover, run the step while covered, uncover after a pause: 0.25 + 0.25 + 0.25 s.
  bool covered = false;
  bool hidden = false;
  // 0.25 s is twelve and a half frames, so the thirteenth step ends the tween. The end value is
  // written before the completion runs, which the exact comparison inside relies on.
  TweenValue(1.0f, 0.25f).OnComplete([&] {
    covered = holder->value == 1.0f;
    // Made while the runner is ending the first tween on the same holder. Ending the first must
    // not take this one with it.
    TweenValue(0.0f, 0.25f).SetDelay(0.25f).OnComplete([&] { hidden = true; });
  });
  Steps(13);
  EXPECT_TRUE(covered);
  EXPECT_TRUE(tweens().IsTweening(holder));
  // Delay and duration are 0.5 s together, twenty-five frames counted from the step after the
  // completion. Twenty-four are therefore one too few, and the next step finishes it.
  Steps(24);
  EXPECT_FALSE(hidden) << "the second tween joined at the next frame";
  Steps(1);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(holder->value, 0.0f);
}

TEST_F(TweenRunnerTest, CallbacksMayEndTweensWhileTheRunnerPasses) {
  Holder* other = object->AddComponent<Holder>();
  int kills = 0;
  // Declared before the tween because the callback captures it by reference. The callback first
  // runs in a later step, when the handle has been assigned.
  TweenHandle self;
  // Kills itself on its first step.
  self = TweenValue(1.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnKill([&] { ++kills; });
  // Completes a tween that comes later in the order, and itself through its target.
  TweenValue(1.0f, 1.0f, other).OnUpdate([&] {
    // The first call ends both tweens on this target: the one whose callback is running and the
    // later one. The second call finds nothing left and must cope with that.
    tweens().Complete(other);
    tweens().Complete(other);
  });
  TweenValue(3.0f, 1.0f, other).OnComplete([&] { log.push_back("third"); });
  engine.Step(kFrame);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(log, std::vector<std::string>{"third"});
  // The later tween is completed after the first, so its end value of 3 is the one that stays.
  EXPECT_EQ(other->value, 3.0f);
  EXPECT_EQ(tweens().activeCount(), 0);
  Steps(2);
  // A tween that was killed in the middle of a pass must not be ended again by the passes that
  // follow.
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenRunnerTest, KillWithCompleteLeavesTweensMadeByTheCompletion) {
  TweenValue(1.0f, 0.2f).OnComplete([&] { TweenValue(0.0f, 0.2f); });
  // The count is 1 because the tween created inside the completion is neither counted nor killed,
  // although it has the same target.
  EXPECT_EQ(tweens().Kill(holder, true), 1);
  EXPECT_EQ(holder->value, 1.0f);
  EXPECT_TRUE(tweens().IsTweening(holder)) << "the follow-up began after the reset";
}

TEST_F(TweenRunnerTest, DestroyedTargetStopsItsTweensWithoutCallbacks) {
  SceneObject* doomed = engine.CreateObject("doomed");
  Holder* h = doomed->AddComponent<Holder>();
  TweenHandle handle =
      TweenValue(1.0f, 0.2f, h).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill");
      });
  Steps(3);
  const int writes = h->writes;
  // Makes sure that the tween was really running before its target goes away.
  EXPECT_GT(writes, 0);
  engine.Destroy(doomed);  // deleted at the end of this frame
  engine.Step(kFrame);
  // The holder's memory is gone now; a write through the setter would be caught by the sanitizer.
  Steps(20);
  EXPECT_FALSE(handle.IsActive());
  EXPECT_EQ(tweens().activeCount(), 0);
  // With the target gone neither callback is run, unlike an ordinary kill, since callbacks may use
  // the target themselves.
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenRunnerTest, TargetDeletedBetweenFramesIsNeverTouched) {
  SceneObject* doomed = engine.CreateObject("doomed");
  Holder* h = doomed->AddComponent<Holder>();
  TweenValue(1.0f, 0.2f, h).SetDelay(0.1f).OnKill([&] { log.push_back("kill"); });
  TweenValue(1.0f, 0.2f, h).SetLoops(-1, LoopType::Yoyo);
  Steps(6);
  // Deletes the object at once, outside a step, so the runner has had no pass in which to drop the
  // tweens.
  engine.DestroyImmediate(doomed);
  // The pointer now leads to freed memory and serves only as a key to look up; neither the test
  // nor the runner may read through it.
  EXPECT_FALSE(tweens().IsTweening(h));
  EXPECT_EQ(tweens().Complete(h), 0) << "a gone target's tweens are not completed";
  EXPECT_EQ(tweens().Kill(h, true), 0);
  Steps(5);
  // After further steps the tweens of the gone target have left the list as well.
  EXPECT_EQ(tweens().activeCount(), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenRunnerTest, ValueTypesInterpolate) {
  tweens()
      .To(
          holder, [this] { return holder->vector; },
          [this](const glm::vec3& v) { holder->vector = v; }, glm::vec3(2, -4, 6), 0.2f)
      .SetEase(Ease::Linear);
  tweens()
      .To(
          holder, [this] { return holder->color; }, [this](const Color& c) { holder->color = c; },
          Color(1, 0.5f, 0, 0), 0.2f)
      .SetEase(Ease::Linear);
  // 350 degrees round y is 10 degrees the other way: the short way.
  const glm::quat end = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 1, 0));
  tweens()
      .To(
          holder, [this] { return holder->rotation; },
          [this](const glm::quat& q) { holder->rotation = q; }, end, 0.2f)
      .SetEase(Ease::Linear);
  Steps(5);
  // Five of ten frames, so each part is half way to its target. The alpha of the black start is 1
  // and its target 0, hence 0.5.
  EXPECT_NEAR(holder->vector.x, 1.0f, 1e-5f);
  EXPECT_NEAR(holder->vector.y, -2.0f, 1e-5f);
  EXPECT_NEAR(holder->vector.z, 3.0f, 1e-5f);
  EXPECT_NEAR(holder->color.g, 0.25f, 1e-5f);
  EXPECT_NEAR(holder->color.a, 0.5f, 1e-5f);
  const glm::vec3 forward = holder->rotation * glm::vec3(0, 0, 1);
  // The turned forward vector gives the angle round y, which avoids comparing quaternions whose
  // sign may differ.
  EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), -5.0f, 1e-3f);
  Steps(5);
  EXPECT_EQ(holder->vector, glm::vec3(2, -4, 6));
  EXPECT_EQ(holder->color, Color(1, 0.5f, 0, 0));
  // The target is stored at the end exactly as it was given, even though the way there went round
  // the other side.
  EXPECT_EQ(holder->rotation, end);
}

TEST_F(TweenRunnerTest, IncrementalRotationKeepsTurning) {
  tweens()
      .To(
          holder, [this] { return holder->rotation; },
          [this](const glm::quat& q) { holder->rotation = q; },
          glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), 0.2f)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Incremental);
  // Each pass adds another 90 degrees to where the last one ended. Two and a half passes are 225
  // degrees, which atan2 reports as -135.
  Steps(25);  // two and a half quarter turns
  const glm::vec3 right = holder->rotation * glm::vec3(1, 0, 0);
  EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), -135.0f, 1e-2f);
}

TEST_F(TweenRunnerTest, FromStartsAtTheEndValueOrAtAGivenValue) {
  holder->value = 5;
  // From without a value swaps the ends: the holder jumps to 1 and runs back to the 5 it had,
  // passing 3 half way.
  TweenValue(1.0f, 0.2f).SetEase(Ease::Linear).From();
  EXPECT_EQ(holder->value, 1.0f) << "set at once";
  Steps(5);
  EXPECT_NEAR(holder->value, 3.0f, 1e-5f);
  Steps(5);
  EXPECT_EQ(holder->value, 5.0f);

  // With a value only the start is replaced. The tween runs from 1 to its target of 0, and the 5
  // left by the first part plays no role.
  TweenValue(0.0f, 0.2f).SetEase(Ease::Linear).From(1.0f);
  EXPECT_EQ(holder->value, 1.0f);
  Steps(5);
  EXPECT_NEAR(holder->value, 0.5f, 1e-5f);
}

TEST_F(TweenRunnerTest, ZeroDurationEndsAtItsFirstStep) {
  TweenValue(4.0f, 0.0f).OnComplete([&] { log.push_back("complete"); });
  // Even with no duration the tween waits for a step; that step must give the exact end value
  // without dividing by the zero duration.
  engine.Step(kFrame);
  EXPECT_EQ(holder->value, 4.0f);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

TEST_F(TweenRunnerTest, SteadyFramesAllocateNothing) {
  // Many tweens with mixed loop types, eases, clocks and an update callback, so that each of these
  // paths is covered by the count. They are endless, so none ends while the frames are being
  // measured.
  for (int i = 0; i < 300; ++i) {
    Holder* h = object->AddComponent<Holder>();
    TweenValue(1.0f, 0.3f + 0.001f * i, h)
        .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Incremental)
        .SetEase(i % 3 ? Ease::OutBack : Ease::InOutSine)
        .SetUpdate(i % 4 == 0)
        .OnUpdate([h] { h->color.a = h->value; });
  }
  // A few frames to start the tweens and let lists grow to their size, so that this is not
  // counted.
  Steps(5);
  const uint64_t before = testing::AllocationCount();
  // 100 frames are 2 s and the longest duration is just under 0.6 s, so each tween on either clock
  // also passes the end of a loop several times.
  Steps(100);
  // The counter covers the whole program, so this holds for the complete frame of the engine, not
  // only for the runner.
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace platform
