// Interval interpolation.
#include "toolkit/core/extensions/vector_x.h"

#include <algorithm>

namespace VantoraTools::Core::Extensions {

// A reversed interval works too: from 10 to 0, value 0.25 gives 7.5.
float VectorX::Lerp(glm::vec2 interval, float value) {
  return interval.x + (interval.y - interval.x) * std::clamp(value, 0.0f, 1.0f);
}

}  // namespace VantoraTools::Core::Extensions
