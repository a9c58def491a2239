// The path of a rotation shake: offsets (Euler angles in degrees) it swings through, one per
// direction change, ending at zero, so that a shaken rotation returns to where it began.
//
// The path keeps its settings and seed, not its swings: each swing is drawn when it is first
// needed, from where the last one drawn left off (walking forwards costs one draw per swing;
// going back draws again from the nearest of a few checkpoints before it, at most an eighth of
// the swings). So a path of any length is a small value that never allocates, and the same seed
// gives the same swings in any order of reading.
#pragma once

#include <cstdint>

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
  // The number of swing ends; zero for a path made by default.
  int size() const { return count_; }
  // Swing end `index` (0 to size() - 1); the last one is zero.
  glm::vec3 Waypoint(int index) const;

 private:
  // The direction of swing `index`, drawing on from the last one drawn (or from a checkpoint).
  glm::vec3 DirectionOf(int index) const;

  // Where the drawing stands: the random state after swing `at`'s direction, that direction and
  // the one before it.
  struct Cursor {
    int at = -1;  // below 0: nothing drawn yet
    uint32_t random = 0;
    glm::vec3 direction{0.0f};
    glm::vec3 before{0.0f};
  };
  static constexpr int kCheckpoints = 8;

  glm::vec3 strength_{0.0f};
  int count_ = 0;
  float spread_ = 0;  // radians
  bool fadeOut_ = false;
  uint32_t seed_ = 0;
  int stride_ = 1;  // swings between checkpoints
  mutable Cursor cursor_;
  // Checkpoint k: the cursor at swing k * stride_, once drawn (at < 0 until then).
  mutable Cursor checkpoints_[kCheckpoints];
};

}  // namespace platform
