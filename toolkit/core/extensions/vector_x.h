// Component-wise helpers for 2- and 3-component float vectors.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "toolkit/core/extensions/random_source.h"

namespace VantoraTools::Core::Extensions {

struct VectorX {
  // ----- One component replaced -----
  static glm::vec3 WithX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
  static glm::vec3 WithY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
  static glm::vec3 WithZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }
  static glm::vec2 WithX(glm::vec2 v, float x) { return {x, v.y}; }
  static glm::vec2 WithY(glm::vec2 v, float y) { return {v.x, y}; }

  // ----- 3D to 2D: the two named components -----
  static glm::vec2 ToVector2XY(glm::vec3 v) { return {v.x, v.y}; }
  static glm::vec2 ToVector2XZ(glm::vec3 v) { return {v.x, v.z}; }
  static glm::vec2 ToVector2YZ(glm::vec3 v) { return {v.y, v.z}; }

  // ----- 2D (a, b) to 3D: a and b placed on the named axes in order, 0 on the third -----
  static glm::vec3 ToVector3XY(glm::vec2 v) { return {v.x, v.y, 0.0f}; }
  static glm::vec3 ToVector3YX(glm::vec2 v) { return {v.y, v.x, 0.0f}; }
  static glm::vec3 ToVector3XZ(glm::vec2 v) { return {v.x, 0.0f, v.y}; }
  static glm::vec3 ToVector3ZX(glm::vec2 v) { return {v.y, 0.0f, v.x}; }
  static glm::vec3 ToVector3YZ(glm::vec2 v) { return {0.0f, v.x, v.y}; }
  static glm::vec3 ToVector3ZY(glm::vec2 v) { return {0.0f, v.y, v.x}; }

  // interval.x + (interval.y - interval.x) * value, value clamped to [0, 1].
  static float Lerp(glm::vec2 interval, float value);

  // A float in [range.x, range.y], both ends included.
  static float RandomRange(glm::vec2 range, RandomSource& random = RandomSource::Default()) {
    return random.Range(range.x, range.y);
  }
};

}  // namespace VantoraTools::Core::Extensions
