// The path of a rotation shake: offsets (Euler angles in degrees) it swings through, one per
// direction change, ending at zero, so that a shaken rotation returns to where it began.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class ShakePath {
 public:
  ShakePath() = default;
  // `vibrato`: swings per second (at least two in all). Each swing heads roughly back the way the
  // last came, turned away by up to `randomness` degrees (0 to 180) in a random direction; its
  // offset on each axis is within `strength` on that axis. With `fadeOut` the swings shrink
  // evenly to nothing. The same seed gives the same path.
  static ShakePath Make(float duration, const glm::vec3& strength, int vibrato, float randomness,
                        bool fadeOut, uint32_t seed);

  // The offset at progress 0..1 of the shake: zero at both ends, smooth through each waypoint.
  glm::vec3 OffsetAt(float progress) const;
  // The swing ends in order; the last one is zero.
  const std::vector<glm::vec3>& waypoints() const { return waypoints_; }

 private:
  std::vector<glm::vec3> waypoints_;
};

}  // namespace platform
