// Summaries of a collision's contact points.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collision.h"

namespace VantoraTools::Core::Extensions {

struct CollisionX {
  // The mean of the contact normals, normalised; the zero vector when the normals cancel out.
  // A collision without contacts has no normal: that is logged as an error and gives the zero
  // vector.
  static glm::vec3 GetAverageNormal(const platform::Collision& collision);
  // The mean of the contact points; without contacts, an error line and the zero vector.
  static glm::vec3 GetAverageCenter(const platform::Collision& collision);
};

}  // namespace VantoraTools::Core::Extensions
