// The unsigned angle between two 2-D vectors, shared by the swipe record and the pinch detector.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace VantoraTools::TouchInput::Internal {

// Degrees in [0, 180]; 0 when either vector is too short to measure (the product of the two
// squared lengths below 1e-15).
inline float UnsignedAngle(glm::vec2 from, glm::vec2 to) {
  const float product = glm::dot(from, from) * glm::dot(to, to);
  if (!(product >= 1e-15f)) return 0.0f;
  const float cosine = std::clamp(glm::dot(from, to) / std::sqrt(product), -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

// The shortest signed turn from `from` to `to`, in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace VantoraTools::TouchInput::Internal
