// Angle comparison and random rotations in single precision.
#include "toolkit/core/extensions/quaternion_x.h"

#include <algorithm>
#include <cmath>

namespace VantoraTools::Core::Extensions {

bool QuaternionX::IsEqualTo(const glm::quat& quaternion, const glm::quat& other, float tolerance) {
  const float d = glm::dot(quaternion, other);
  const float angle =
      d > 1.0f - 0.000001f ? 0.0f : 2.0f * std::acos(std::min(std::fabs(d), 1.0f)) * 57.29578f;
  return angle * angle <= tolerance * tolerance;
}

glm::quat QuaternionX::RandomQuaternion(RandomSource& random) {
  const float x = random.Range(-1.0f, 1.0f) * 180.0f;
  const float y = random.Range(-1.0f, 1.0f) * 180.0f;
  const float z = random.Range(-1.0f, 1.0f) * 180.0f;
  // The engine's Euler order: z first, then x, then y, so the y turn is the outermost factor.
  const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0.0f, 0.0f, 1.0f));
  return qy * qx * qz;
}

}  // namespace VantoraTools::Core::Extensions
