// Timer tests against the game clock (seconds, scaled by the time scale, since start). Callers
// pass the clock (the engine's, engine.clock()) or a reading of it as now.
#pragma once

#include "platform/base/clock.h"

namespace VantoraTools::Core::Extensions {

struct TimeX {
  // true when duration <= now - startTime.
  static bool IsTimeUp(float startTime, float duration, float now) {
    return duration <= now - startTime;
  }
  static bool IsTimeUp(float startTime, float duration, const platform::Clock& clock) {
    return IsTimeUp(startTime, duration, clock.time());
  }

  // (now - startTime) / duration clamped to [0, 1]. A duration of 0 or less is a timer that is
  // already up: 1 once now - startTime reaches it, 0 before.
  static float TimeProgression(float startTime, float duration, float now);
  static float TimeProgression(float startTime, float duration, const platform::Clock& clock) {
    return TimeProgression(startTime, duration, clock.time());
  }
};

}  // namespace VantoraTools::Core::Extensions
