// Level analytics: turns level started / completed / failed, steps of a level, play time, money,
// score and other per-level facts into analytics events with fixed, sortable names, sent to the
// engine's analytics sink. Level names are "Level_" and the index in at least four digits
// ("Level_0004"), ids "LvlId_<id>", worlds "World_0002", steps "Part_0012".
//
// Event objects are made on first request and cached for the rest of the engine run (a new engine
// starts with none); the cache owns them. Main thread only; sending is fire-and-forget.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace VantoraTools::OrlumManager {

class Analytics {
 public:
  Analytics() = delete;

  class LevelEvent;

  // Design events named `eventName`, with or without a value.
  static void CustomEvent(const std::string& eventName);
  static void CustomEvent(const std::string& eventName, float eventValue);

  // The event object of level `index`, made from (index, id) on first request; the id matters only
  // then. Valid for the rest of the engine run.
  static LevelEvent* GetLevel(int32_t index, const std::string& id);

  // The cached event objects by level index, and the one the last lookup returned.
  static const std::map<int32_t, std::unique_ptr<LevelEvent>>& levelEvents();
  static LevelEvent* bLevelEvent();

  // "0000" formatting: at least four digits, zero-padded ("0012", "12345", "-0003").
  static std::string Digits(int32_t value);
};

class Analytics::LevelEvent {
 public:
  class StepEvent;

  LevelEvent(int32_t index, const std::string& id);
  ~LevelEvent();
  LevelEvent(const LevelEvent&) = delete;
  LevelEvent& operator=(const LevelEvent&) = delete;

  // Names the world: the value events below then use "<index>:World_<world>".
  void SetWorld(int32_t index);
  // The step object of step `index`, made on first request; owned by this level event.
  StepEvent* GetStep(int32_t index);

  // Progression events with the level name, then (with an id) with the id. Complete and failed
  // then send the design event "Time:<level>" with the play time since the last start.
  void ProgressionStart();
  void ProgressionComplete();
  void ProgressionFailed();

  void Reset();                                    // "Reset:<level>"
  void Skip();                                     // "Skip:<level>"
  void CustomEvent(const std::string& eventName);  // "<level>:<eventName>"
  void CustomEvent(const std::string& eventName, float eventValue);
  void Money(int32_t value, int32_t valueInWallet);  // "ClaimableMoney:<W>", "TotalMoney:<W>"
  void Score(int32_t value);                         // "Score:<W>"
  void Progression(int32_t value);                   // "Progression:<W>"
  // "PlayerPerformance:<W>:<name>:<value>", no value.
  void PlayerPerformance(const std::string& name, int32_t value);
  void PlayerPerformance(const std::string& name, float value);
  void PlayerPerformance(const std::string& name, const std::string& value);
  void PlayerPerformance(const std::string& name, const char* value) {
    PlayerPerformance(name, std::string(value));
  }
  // "<name>Lvl:<W>:<level>", no value.
  void IncrementalUpgrade(const std::string& name, int32_t level);
  void IncrementalOfflineReward(int32_t value);  // "OfflineReward:<W>"

  std::string index;  // "Level_0004"
  std::string id;     // "LvlId_<id>", empty without an id
  bool hasId = false;
  std::string world;          // "World_0002", empty until SetWorld
  std::string indexAndWorld;  // index, or index + ":" + world once a world is set
  bool hasWorld = false;
  std::map<int32_t, std::unique_ptr<StepEvent>> stepEvents;
  StepEvent* bStepEvent = nullptr;
  float sessionPlaytimeStart = 0.0f;

 private:
  friend class StepEvent;
  void ProgressionTime();
};

class Analytics::LevelEvent::StepEvent {
 public:
  StepEvent(LevelEvent* levelEvent, int32_t index);

  // Progression events with (level name, step name); never the id or the world.
  void ProgressionStart();
  void ProgressionComplete();
  void ProgressionFailed();
  void Reset();                                    // "Reset:<level>:<step>"
  void Skip();                                     // "Skip:<level>:<step>"
  void CustomEvent(const std::string& eventName);  // "<level>:<step>:<eventName>"
  void CustomEvent(const std::string& eventName, float eventValue);

  LevelEvent* levelEvent;  // the owner
  std::string index;       // "Part_0002"
  float sessionPlaytimeStart = 0.0f;

 private:
  void ProgressionTime();
};

}  // namespace VantoraTools::OrlumManager
