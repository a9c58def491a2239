// Random points in rectangles.
#include "toolkit/core/extensions/rect_x.h"

namespace VantoraTools::Core::Extensions {

glm::vec2 RectX::GetRandomPosition(glm::vec2 position, glm::vec2 size, RandomSource& random) {
  const glm::vec2 centre = position + size * 0.5f;
  // Half the size goes each way, so width 4 draws from -2 to 2. Drawing x before y keeps results
  // repeatable with a seeded source.
  const float dx = random.Range(-size.x * 0.5f, size.x * 0.5f);
  const float dy = random.Range(-size.y * 0.5f, size.y * 0.5f);
  return centre + glm::vec2(dx, dy);
}

}  // namespace VantoraTools::Core::Extensions
