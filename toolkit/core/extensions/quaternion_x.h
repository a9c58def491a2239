// Rotation helpers: comparison within an angle tolerance and random rotations.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "toolkit/core/extensions/random_source.h"

namespace VantoraTools::Core::Extensions {

struct QuaternionX {
  // true when the angle between the two rotations, in degrees, is at most tolerance. Rotations
  // whose dot product exceeds 1 - 0.000001 count as the same (angle 0).
  static bool IsEqualTo(const glm::quat& quaternion, const glm::quat& other, float tolerance);

  // The rotation from Euler angles x, y, z (degrees, applied z, then x, then y), each drawn in
  // that order from [-1, 1] and multiplied by 180.
  static glm::quat RandomQuaternion(RandomSource& random = RandomSource::Default());
};

}  // namespace VantoraTools::Core::Extensions
