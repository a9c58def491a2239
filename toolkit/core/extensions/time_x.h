// Timer tests against a clock reading. Times are seconds of the game clock; callers pass the
// current reading as now.
#pragma once

namespace VantoraTools::Core::Extensions {

struct TimeX {
  // true when duration <= now - startTime.
  static bool IsTimeUp(float startTime, float duration, float now) {
    return duration <= now - startTime;
  }

  // (now - startTime) / duration clamped to [0, 1]. A duration of 0 or less is a timer that is
  // already up: 1 once now - startTime reaches it, 0 before.
  static float TimeProgression(float startTime, float duration, float now);
};

}  // namespace VantoraTools::Core::Extensions
