// Static helpers of the game: the sunflower spiral on which the crowd's followers stand.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Utils {
 public:
  Utils() = delete;

  // ---- Spiral layout ----------------------------------------------------------------------------

  // Turns of the spiral per point (the golden ratio).
  static inline float turnFraction = 1.618034f;
  // Exponent of the radial distribution; 0.5 keeps the density even across the disc.
  static inline float powFactor = 0.5f;

  // `numberOfPosition` points on a disc of radius sqrt(pointRadius^2 * numberOfPosition) around
  // `positionSpawn`, laid in the x-z plane rotated by `rotationSpawn`. Point 0 is the centre and,
  // from two points on, the last one lies on the rim. Empty when `numberOfPosition` <= 0. All
  // arithmetic is single precision.
  static std::vector<glm::vec3> GeneratePointsInsideCircle(const glm::vec3& positionSpawn,
                                                           const glm::quat& rotationSpawn,
                                                           float pointRadius, int numberOfPosition);
};
