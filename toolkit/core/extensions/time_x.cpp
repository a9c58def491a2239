// Timer progression without a division by zero.
#include "toolkit/core/extensions/time_x.h"

#include <algorithm>

namespace VantoraTools::Core::Extensions {

float TimeX::TimeProgression(float startTime, float duration, float now) {
  if (duration <= 0.0f) return IsTimeUp(startTime, duration, now) ? 1.0f : 0.0f;
  return std::clamp((now - startTime) / duration, 0.0f, 1.0f);
}

}  // namespace VantoraTools::Core::Extensions
