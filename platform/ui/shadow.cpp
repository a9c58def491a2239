/*
 * Computes where the copies of a graphic go: Shadow has a single offset, its distance as it
 * stands, and Outline flips the signs of that distance to reach four corners.
 */
#include "platform/ui/shadow.h"

#include "platform/reflection/type_registry.h"

namespace platform {

glm::vec2 Shadow::CopyOffset(int) const {
  return effectDistance;
}

glm::vec2 Outline::CopyOffset(int index) const {
  const glm::vec2 d = effectDistance;
  // A distance of (1, -1) gives (1, -1), (1, 1), (-1, -1) and (-1, 1) for indexes 0 to 3.
  switch (index) {
    case 0:
      return {d.x, d.y};
    case 1:
      return {d.x, -d.y};
    case 2:
      return {-d.x, d.y};
    default:
      return {-d.x, -d.y};
  }
}

}  // namespace platform

THRONG_REFLECT(platform::Shadow, "platform.Shadow", platform::Behaviour) {
  using platform::Shadow;
  type.Field("effectColor", &Shadow::effectColor)
      .Field("effectDistance", &Shadow::effectDistance)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

THRONG_REFLECT(platform::Outline, "platform.Outline", platform::Shadow) {}
