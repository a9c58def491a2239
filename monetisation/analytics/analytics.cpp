/*
 * Turns level and step activity into named events and passes them to the current engine's
 * analytics sink through the Design and Progress helpers. GetLevel finds or makes a level's object
 * in a cache tied to the engine run, GetStep does the same within a level, and both remember the
 * last object looked up. ProgressionStart has to come before complete or failed, which subtract
 * the play time it stored. SetWorld has to come before the value events that are to carry the
 * world.
 */
#include "monetisation/analytics/analytics.h"

#include "monetisation/analytics/analytics_time.h"
#include "platform/engine/engine.h"
#include "platform/services/analytics_sink.h"
#include "toolkit/core/design_patterns/engine_run.h"
#include "toolkit/core/float_text.h"

namespace VantoraTools::OrlumManager {

namespace {

using platform::ProgressionStatus;

// The map owns the events and bLevelEvent only points at one of them, so the two are kept together
// and replaced together with the run.
struct Cache {
  std::map<int32_t, std::unique_ptr<Analytics::LevelEvent>> levelEvents;
  Analytics::LevelEvent* bLevelEvent = nullptr;
};
Core::DesignPatterns::Helpers::RunScoped<Cache> g_cache;

// Without an engine there is nowhere to send to: the event is dropped.
void Design(const std::string& name) {
  if (platform::Engine::HasCurrent()) platform::engine().analytics().DesignEvent(name);
}
void Design(const std::string& name, float value) {
  if (platform::Engine::HasCurrent()) platform::engine().analytics().DesignEvent(name, value);
}
void Progress(ProgressionStatus status, const std::string& p1, const std::string& p2 = "") {
  if (platform::Engine::HasCurrent())
    platform::engine().analytics().ProgressionEvent(status, p1, p2);
}

// Without a clock each reading is 0, so a duration taken between two such readings is sent as 0.
float SessionPlaytime() {
  const auto* clock = Analyticss::AnalyticsTime::Instance();
  return clock ? clock->SessionPlaytime() : 0.0f;
}

}  // namespace

// ----- Analytics -------------------------------------------------------------------------------

std::string Analytics::Digits(int32_t value) {
  // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
  // bits. Padding is applied to the magnitude and the sign added last: -42 becomes "0042", then
  // "-0042".
  const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

void Analytics::CustomEvent(const std::string& eventName) {
  Design(eventName);
}
void Analytics::CustomEvent(const std::string& eventName, float eventValue) {
  Design(eventName, eventValue);
}

Analytics::LevelEvent* Analytics::GetLevel(int32_t index, const std::string& id) {
  Cache& cache = g_cache.Get();
  // Indexing inserts an empty slot for a new level, which the next line fills; a known level keeps
  // its object and its step data.
  std::unique_ptr<LevelEvent>& slot = cache.levelEvents[index];
  if (!slot) slot = std::make_unique<LevelEvent>(index, id);
  cache.bLevelEvent = slot.get();
  return cache.bLevelEvent;
}

const std::map<int32_t, std::unique_ptr<Analytics::LevelEvent>>& Analytics::levelEvents() {
  return g_cache.Get().levelEvents;
}
Analytics::LevelEvent* Analytics::bLevelEvent() {
  return g_cache.Get().bLevelEvent;
}

// ----- LevelEvent ------------------------------------------------------------------------------

Analytics::LevelEvent::LevelEvent(int32_t levelIndex, const std::string& levelId)
    : index("Level_" + Digits(levelIndex)), indexAndWorld(index) {
  // With an empty id, hasId stays false and progression is sent under the level name alone. The
  // initialiser above copies index into indexAndWorld, which works because index is declared first
  // in the class.
  if (!levelId.empty()) {
    id = "LvlId_" + levelId;
    hasId = true;
  }
}

// Defined here, where StepEvent is a complete type, as destroying the owned steps requires.
Analytics::LevelEvent::~LevelEvent() = default;

// Built from index, not from the previous indexAndWorld, so a second call replaces the world
// instead of appending another.
void Analytics::LevelEvent::SetWorld(int32_t worldIndex) {
  world = "World_" + Digits(worldIndex);
  indexAndWorld = index + ":" + world;
  hasWorld = true;
}

// The step keeps a pointer back to this level event, which stays valid because the level owns its
// steps and cannot be copied.
Analytics::LevelEvent::StepEvent* Analytics::LevelEvent::GetStep(int32_t stepIndex) {
  std::unique_ptr<StepEvent>& slot = stepEvents[stepIndex];
  if (!slot) slot = std::make_unique<StepEvent>(this, stepIndex);
  bStepEvent = slot.get();
  return bStepEvent;
}

// Each start overwrites the stored time, so a retry is measured from its own start: started at
// 12.5 and completed at 40, it sends 27.5.
void Analytics::LevelEvent::ProgressionStart() {
  Progress(ProgressionStatus::Start, index);
  if (hasId) Progress(ProgressionStatus::Start, id);
  sessionPlaytimeStart = SessionPlaytime();
}

void Analytics::LevelEvent::ProgressionComplete() {
  Progress(ProgressionStatus::Complete, index);
  if (hasId) Progress(ProgressionStatus::Complete, id);
  ProgressionTime();
}

void Analytics::LevelEvent::ProgressionFailed() {
  Progress(ProgressionStatus::Fail, index);
  if (hasId) Progress(ProgressionStatus::Fail, id);
  ProgressionTime();
}

// If the level was never started, the stored time is still 0 and the whole session's play time is
// sent.
void Analytics::LevelEvent::ProgressionTime() {
  Design("Time:" + index, SessionPlaytime() - sessionPlaytimeStart);
}

void Analytics::LevelEvent::Reset() {
  Design("Reset:" + index);
}
void Analytics::LevelEvent::Skip() {
  Design("Skip:" + index);
}
void Analytics::LevelEvent::CustomEvent(const std::string& eventName) {
  Design(index + ":" + eventName);
}
void Analytics::LevelEvent::CustomEvent(const std::string& eventName, float eventValue) {
  Design(index + ":" + eventName, eventValue);
}

// Amounts are sent as floats, which hold whole numbers exactly only up to 16,777,216; larger ones
// may be rounded.
void Analytics::LevelEvent::Money(int32_t value, int32_t valueInWallet) {
  Design("ClaimableMoney:" + indexAndWorld, static_cast<float>(value));
  Design("TotalMoney:" + indexAndWorld, static_cast<float>(valueInWallet));
}
void Analytics::LevelEvent::Score(int32_t value) {
  Design("Score:" + indexAndWorld, static_cast<float>(value));
}
void Analytics::LevelEvent::Progression(int32_t value) {
  Design("Progression:" + indexAndWorld, static_cast<float>(value));
}

// The number forms convert to text and end in the string overload, so the event name is put
// together in one place.
void Analytics::LevelEvent::PlayerPerformance(const std::string& name, int32_t value) {
  PlayerPerformance(name, std::to_string(value));
}
// The general float text of the "C" locale the program runs in (its separator is '.').
void Analytics::LevelEvent::PlayerPerformance(const std::string& name, float value) {
  PlayerPerformance(name, Core::ShortestText(value));
}
// The value becomes part of the name, so each distinct value makes a distinct event name.
void Analytics::LevelEvent::PlayerPerformance(const std::string& name, const std::string& value) {
  Design("PlayerPerformance:" + indexAndWorld + ":" + name + ":" + value);
}

// The upgrade name leads: "Speed" at level 3 in level 4 without a world gives
// "SpeedLvl:Level_0004:3".
void Analytics::LevelEvent::IncrementalUpgrade(const std::string& name, int32_t level) {
  Design(name + "Lvl:" + indexAndWorld + ":" + std::to_string(level));
}
void Analytics::LevelEvent::IncrementalOfflineReward(int32_t value) {
  Design("OfflineReward:" + indexAndWorld, static_cast<float>(value));
}

// ----- StepEvent -------------------------------------------------------------------------------

Analytics::LevelEvent::StepEvent::StepEvent(LevelEvent* owner, int32_t stepIndex)
    : levelEvent(owner), index("Part_" + Digits(stepIndex)) {}

// The step stores its own start time, so timing a step leaves the level's timing alone.
void Analytics::LevelEvent::StepEvent::ProgressionStart() {
  Progress(ProgressionStatus::Start, levelEvent->index, index);
  sessionPlaytimeStart = SessionPlaytime();
}
void Analytics::LevelEvent::StepEvent::ProgressionComplete() {
  Progress(ProgressionStatus::Complete, levelEvent->index, index);
  ProgressionTime();
}
void Analytics::LevelEvent::StepEvent::ProgressionFailed() {
  Progress(ProgressionStatus::Fail, levelEvent->index, index);
  ProgressionTime();
}
// Level and step names are joined when the event is sent, so the owner must still exist then.
void Analytics::LevelEvent::StepEvent::ProgressionTime() {
  Design("Time:" + levelEvent->index + ":" + index, SessionPlaytime() - sessionPlaytimeStart);
}
void Analytics::LevelEvent::StepEvent::Reset() {
  Design("Reset:" + levelEvent->index + ":" + index);
}
void Analytics::LevelEvent::StepEvent::Skip() {
  Design("Skip:" + levelEvent->index + ":" + index);
}
void Analytics::LevelEvent::StepEvent::CustomEvent(const std::string& eventName) {
  Design(levelEvent->index + ":" + index + ":" + eventName);
}
void Analytics::LevelEvent::StepEvent::CustomEvent(const std::string& eventName, float eventValue) {
  Design(levelEvent->index + ":" + index + ":" + eventName, eventValue);
}

}  // namespace VantoraTools::OrlumManager
