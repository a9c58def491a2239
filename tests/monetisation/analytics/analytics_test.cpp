// Level analytics: the exact names, statuses, hierarchies and values that reach the analytics
// sink, the caching of level and step objects, and level times from the session clock.
#include "monetisation/analytics/analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetisation/analytics/analytics_time.h"
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/services/analytics_sink.h"

namespace {

using platform::AnalyticsEvent;
using platform::ProgressionStatus;
using VantoraTools::OrlumManager::Analytics;
using VantoraTools::OrlumManager::Analyticss::AnalyticsTime;

// One expected event: a design event (name, optional value) or a progression (status, names).
struct Sent {
  // Decides which of the other fields ExpectSent compares: name and value for a design event,
  // status and names for a progression.
  AnalyticsEvent::Kind kind;
  std::string name;
  // Empty means the event carries no value at all, which is not the same as a value of 0.
  std::optional<float> value;
  ProgressionStatus status = ProgressionStatus::Start;
  std::vector<std::string> names;
};
Sent Design(std::string name, std::optional<float> value = std::nullopt) {
  return {AnalyticsEvent::Kind::Design, std::move(name), value, ProgressionStatus::Start, {}};
}
Sent Progression(ProgressionStatus status, std::vector<std::string> names) {
  return {AnalyticsEvent::Kind::Progression, "", std::nullopt, status, std::move(names)};
}

// Gives each test an engine whose analytics go to memory and whose wall clock moves only when the
// test moves it. A test sends events, lets time pass with Play, then calls ExpectSent, which also
// empties the record for the next round.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    auto sink = std::make_unique<platform::MemoryAnalyticsSink>();
    // The raw pointer is taken before the sink is moved into the engine, which owns it from then
    // on, so it is valid only as long as the engine keeps that sink.
    events = sink.get();
    engine.SetAnalytics(std::move(sink));
    // The lambda reads the member at each call, so changing wall is enough to move the engine's
    // time.
    engine.clock().SetWallClockSource([this] { return wall; });
  }
  // The play-time clock, started (its first frame ran).
  void StartClock() {
    engine.CreateObject("AnalyticsTime")->AddComponent<AnalyticsTime>();
    // This frame takes the clock's first reading and adds nothing. Without it, the first frame of
    // Play would be spent on that reading and its time lost.
    engine.Step(0.02f);
  }
  // Frames of `seconds` wall-clock time each.
  void Play(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
      // The wall clock moves before the step, so the frame that follows already sees the new time.
      // Frames longer than one second would count as one second of play time, so tests of level
      // times use shorter ones.
      wall += std::chrono::duration_cast<platform::Clock::WallTime::duration>(
          std::chrono::duration<double>(seconds));
      engine.Step(static_cast<float>(seconds));
    }
  }
  void ExpectSent(const std::vector<Sent>& expected) {
    const auto& got = events->events();
    // Asserted so that a differing count ends the comparison here, before an index could run past
    // the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("event " + std::to_string(i));
      EXPECT_EQ(got[i].kind, expected[i].kind);
      if (expected[i].kind == AnalyticsEvent::Kind::Design) {
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].value.has_value(), expected[i].value.has_value()) << got[i].name;
        // A value on one side only has been reported by the line above. Dereferencing the empty
        // optional would be undefined behaviour, so the numbers are compared only when both exist.
        if (got[i].value && expected[i].value) {
          EXPECT_FLOAT_EQ(*got[i].value, *expected[i].value) << got[i].name;
        }
      } else {
        EXPECT_EQ(got[i].status, expected[i].status);
        EXPECT_EQ(got[i].names, expected[i].names);
      }
    }
    // Lets a test call this several times, each call seeing only the events sent since the last.
    events->Clear();
  }

  platform::Engine engine;
  platform::MemoryAnalyticsSink* events = nullptr;
  // A fixed start keeps the results independent of the real time. It lies 50 years of 365 days
  // after the clock's epoch, which leaves room to set the clock back.
  platform::Clock::WallTime wall{std::chrono::hours(24 * 365 * 50)};
};

TEST_F(AnalyticsTest, LevelNamesHaveAtLeastFourDigits) {
  // Four is a minimum and not a width: 12345 keeps its five digits. The minus sign is not counted
  // among them, so -3 becomes -0003.
  const std::pair<int32_t, std::string> cases[] = {{0, "Level_0000"},
                                                   {4, "Level_0004"},
                                                   {12, "Level_0012"},
                                                   {12345, "Level_12345"},
                                                   {-3, "Level_-0003"}};
  for (const auto& [index, name] : cases) {
    Analytics::LevelEvent* level = Analytics::GetLevel(index, "");
    EXPECT_EQ(level->index, name);
    EXPECT_EQ(level->indexAndWorld, name);
    EXPECT_FALSE(level->hasId);
    EXPECT_EQ(level->id, "");
  }
  EXPECT_EQ(Analytics::GetLevel(7, "")->GetStep(12)->index, "Part_0012");
}

TEST_F(AnalyticsTest, LevelObjectsAreCachedAndKeepTheirFirstId) {
  Analytics::LevelEvent* first = Analytics::GetLevel(3, "a");
  // The index alone is the cache key. The second call gets the object made for "a", and its "b" is
  // dropped, so the id of a level must be right on the first call.
  EXPECT_EQ(Analytics::GetLevel(3, "b"), first);
  EXPECT_EQ(first->id, "LvlId_a");
  EXPECT_TRUE(first->hasId);
  EXPECT_EQ(Analytics::bLevelEvent(), first);
  EXPECT_EQ(Analytics::levelEvents().size(), 1u);
  EXPECT_EQ(first->GetStep(2), first->GetStep(2));
  // A step keeps a pointer back to its level, from which it takes the level name for its own
  // events.
  EXPECT_EQ(first->GetStep(2)->levelEvent, first);
}

TEST_F(AnalyticsTest, ProgressionWithoutIdSendsOneEvent) {
  // The play-time clock is not started here: a start sends no time event, unlike an end.
  Analytics::GetLevel(0, "")->ProgressionStart();
  ExpectSent({Progression(ProgressionStatus::Start, {"Level_0000"})});
}

TEST_F(AnalyticsTest, ProgressionWithIdSendsTheLevelThenTheIdThenTheTime) {
  StartClock();
  Analytics::LevelEvent* level = Analytics::GetLevel(5, "x");
  level->ProgressionStart();
  // Four frames of 0.5 s give the 2 s expected in the time event. The start events were sent
  // before, so they carry no time.
  Play(4, 0.5);
  level->ProgressionFailed();
  ExpectSent({Progression(ProgressionStatus::Start, {"Level_0005"}),
              Progression(ProgressionStatus::Start, {"LvlId_x"}),
              Progression(ProgressionStatus::Fail, {"Level_0005"}),
              Progression(ProgressionStatus::Fail, {"LvlId_x"}), Design("Time:Level_0005", 2.0f)});
  // A failure does not clear the start time. No frame has run since, so completing now reports the
  // same 2 s.
  level->ProgressionComplete();
  ExpectSent({Progression(ProgressionStatus::Complete, {"Level_0005"}),
              Progression(ProgressionStatus::Complete, {"LvlId_x"}),
              Design("Time:Level_0005", 2.0f)});
}

TEST_F(AnalyticsTest, LevelTimeRunsFromTheLastStart) {
  StartClock();
  // These frames move the session clock away from zero, so a level time wrongly measured from the
  // session's start would show up as 40 s instead of 37.5 s.
  Play(10, 0.25);  // 2.5 s before the level starts
  Analytics::LevelEvent* level = Analytics::GetLevel(4, "");
  level->ProgressionStart();
  Play(75, 0.5);
  level->ProgressionComplete();
  ExpectSent({Progression(ProgressionStatus::Start, {"Level_0004"}),
              Progression(ProgressionStatus::Complete, {"Level_0004"}),
              Design("Time:Level_0004", 37.5f)});

  // Without a start on the object, the whole session so far.
  Analytics::GetLevel(9, "")->ProgressionComplete();
  // Level 9 was never started, so its time is the full session of 2.5 + 37.5 = 40 s.
  ExpectSent(
      {Progression(ProgressionStatus::Complete, {"Level_0009"}), Design("Time:Level_0009", 40.0f)});
}

TEST_F(AnalyticsTest, ValueEventsUseTheWorldAndTheOthersDoNot) {
  Analytics::LevelEvent* level = Analytics::GetLevel(7, "");
  // With a world set, the events that carry a measure put it after the level name, while reset,
  // skip and custom events leave it out.
  level->SetWorld(2);
  EXPECT_EQ(level->world, "World_0002");
  EXPECT_TRUE(level->hasWorld);
  level->Score(10);
  level->Reset();
  level->Skip();
  level->CustomEvent("Boss");
  level->CustomEvent("Boss", 2.5f);
  // One call sends two events, the claimable amount first and the total second.
  level->Money(30, 120);
  level->Progression(40);
  // Here the measurement becomes the last part of the name, not the event's value: 3 is written as
  // "3", 0.75 as "0.75", and text goes in as it is.
  level->PlayerPerformance("Hits", 3);
  level->PlayerPerformance("Accuracy", 0.75f);
  level->PlayerPerformance("Rank", "Gold");
  level->IncrementalUpgrade("Speed", 4);
  level->IncrementalOfflineReward(15);
  ExpectSent({Design("Score:Level_0007:World_0002", 10.0f), Design("Reset:Level_0007"),
              Design("Skip:Level_0007"), Design("Level_0007:Boss"), Design("Level_0007:Boss", 2.5f),
              Design("ClaimableMoney:Level_0007:World_0002", 30.0f),
              Design("TotalMoney:Level_0007:World_0002", 120.0f),
              Design("Progression:Level_0007:World_0002", 40.0f),
              Design("PlayerPerformance:Level_0007:World_0002:Hits:3"),
              Design("PlayerPerformance:Level_0007:World_0002:Accuracy:0.75"),
              Design("PlayerPerformance:Level_0007:World_0002:Rank:Gold"),
              Design("SpeedLvl:Level_0007:World_0002:4"),
              Design("OfflineReward:Level_0007:World_0002", 15.0f)});

  // Without a world that part is left out altogether, with no empty part between the colons.
  Analytics::GetLevel(2, "")->IncrementalUpgrade("Speed", 4);
  ExpectSent({Design("SpeedLvl:Level_0002:4")});
}

TEST_F(AnalyticsTest, StepEventsNameLevelAndStepButNeverIdOrWorld) {
  StartClock();
  // Both an id and a world are set on purpose, so either of them leaking into a step event would
  // change an expected name.
  Analytics::LevelEvent* level = Analytics::GetLevel(4, "x");
  level->SetWorld(1);
  Analytics::LevelEvent::StepEvent* step = level->GetStep(2);
  step->ProgressionStart();
  // Three frames of 0.5 s make 1.5 s. Completing and then failing both report it, since a step
  // keeps its start time after an end, as a level does.
  Play(3, 0.5);
  step->ProgressionComplete();
  step->ProgressionFailed();
  step->Reset();
  step->Skip();
  step->CustomEvent("Door");
  ExpectSent({Progression(ProgressionStatus::Start, {"Level_0004", "Part_0002"}),
              Progression(ProgressionStatus::Complete, {"Level_0004", "Part_0002"}),
              Design("Time:Level_0004:Part_0002", 1.5f),
              Progression(ProgressionStatus::Fail, {"Level_0004", "Part_0002"}),
              Design("Time:Level_0004:Part_0002", 1.5f), Design("Reset:Level_0004:Part_0002"),
              Design("Skip:Level_0004:Part_0002"), Design("Level_0004:Part_0002:Door")});

  Analytics::GetLevel(3, "")->GetStep(12)->CustomEvent("Boss", 1.5f);
  ExpectSent({Design("Level_0003:Part_0012:Boss", 1.5f)});
}

TEST_F(AnalyticsTest, GlobalCustomEvents) {
  // These go out under the given name unchanged, with no level in front, so the caller writes the
  // colons.
  Analytics::CustomEvent("Shop:Open");
  Analytics::CustomEvent("Shop:Spent", 3.0f);
  ExpectSent({Design("Shop:Open"), Design("Shop:Spent", 3.0f)});
}

// Each engine run starts with no cached level objects.
TEST_F(AnalyticsTest, ANewEngineRunStartsWithoutEventObjects) {
  Analytics::GetLevel(1, "");
  EXPECT_FALSE(Analytics::levelEvents().empty());
  // Creating the engine is enough to empty the static cache: no frame is needed, and the fixture's
  // first engine still exists. Level objects therefore must not be expected to carry over from one
  // engine to the next.
  platform::Engine next;
  EXPECT_TRUE(Analytics::levelEvents().empty());
}

// ----- The session clock ----------------------------------------------------------------

TEST_F(AnalyticsTest, EachFrameAddsItsWallTimeButAtMostOneSecond) {
  StartClock();
  AnalyticsTime* clock = AnalyticsTime::Instance();
  ASSERT_NE(clock, nullptr);
  EXPECT_FLOAT_EQ(clock->SessionPlaytime(), 0.0f) << "the first frame only takes the reading";
  struct Case {
    double wallSeconds;
    float added;
  };
  // An hour between two frames counts as 1 s, and exactly 1 s is kept whole, so a long pause adds
  // little play time.
  const Case cases[] = {{0.02, 0.02f}, {0.9, 0.9f}, {1.0, 1.0f}, {3600.0, 1.0f}, {0.0, 0.0f}};
  for (const Case& c : cases) {
    // The total grows from case to case, so only the difference is compared, with a small
    // tolerance for float rounding in the running sum.
    const float before = clock->SessionPlaytime();
    Play(1, c.wallSeconds);
    EXPECT_NEAR(clock->SessionPlaytime() - before, c.added, 1e-4f) << c.wallSeconds << " s";
  }
  // A clock set back takes nothing away.
  const float before = clock->SessionPlaytime();
  wall -= std::chrono::hours(2);
  // The step is still 0.02 s, yet the play time stays the same, which shows that it follows the
  // wall clock and not the step length, and that a negative difference counts as zero.
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(clock->SessionPlaytime(), before);
}

}  // namespace
