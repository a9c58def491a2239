// AnalyticsTime: the session play-time clock of level analytics. One instance exists from before
// the first scene (an auto-initialised singleton) for the whole run. Every frame adds the
// wall-clock time since the previous frame, at most one second, so time spent suspended (when no
// frames run) counts for at most one second, and a clock set back counts as no time.
#pragma once

#include <chrono>

#include "platform/base/clock.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace VantoraTools::OrlumManager::Analyticss {

class AnalyticsTime : public Core::DesignPatterns::SingletonAutoInitialize<AnalyticsTime> {
 public:
  // Seconds of play accumulated in this run.
  float SessionPlaytime() const { return sessionPlaytime; }

  // The wall-clock reading at the end of the previous frame (the engine clock's wall clock, so
  // tests can move it).
  platform::Clock::WallTime previousDateTimeNow{};
  // The wall-clock time between the last two frames.
  std::chrono::system_clock::duration timeSpan{};
  float sessionPlaytime = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace VantoraTools::OrlumManager::Analyticss
