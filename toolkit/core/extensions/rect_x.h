// Helpers on plain axis-aligned rectangles given by their minimum corner and size.
#pragma once

#include <glm/vec2.hpp>

#include "toolkit/core/extensions/random_source.h"

namespace VantoraTools::Core::Extensions {

struct RectX {
  // A point inside the rectangle: its centre plus offsets drawn in [-width/2, width/2] and
  // [-height/2, height/2], x first. A rectangle of negative size draws within the same span.
  static glm::vec2 GetRandomPosition(glm::vec2 position, glm::vec2 size,
                                     RandomSource& random = RandomSource::Default());
};

}  // namespace VantoraTools::Core::Extensions
