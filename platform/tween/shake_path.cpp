/*
 * Turns a seed into a random zigzag of offsets and reads it back as a smooth function of progress.
 * Make draws all the random numbers up front, so OffsetAt only interpolates and can be asked for
 * any progress in any order. Each waypoint takes an equal share of the progress, and the closing
 * zero brings the shake home.
 */
#include "platform/tween/shake_path.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/tween/ease.h"

namespace platform {

namespace {

constexpr int kMaxSwings = 10000;
constexpr float kTwoPi = 6.28318530718f;

class Random {
 public:
  // A zero state would stay zero through the shifts in Next, so seed 0 is swapped for a fixed
  // nonzero one.
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  // Uniform in [0, 1).
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
    // rounds up to 1.
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
  glm::vec3 UnitVector() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
  }

 private:
  uint32_t state_;
};

// A unit vector at right angles to `v` (a unit vector), in a random direction around it.
glm::vec3 RandomPerpendicular(const glm::vec3& v, Random& random) {
  // The helper must not be nearly parallel to `v`, or the cross product would be too short to
  // normalize well.
  const glm::vec3 helper = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 a = glm::normalize(glm::cross(v, helper));
  const glm::vec3 b = glm::cross(v, a);
  const float angle = random.Range(0.0f, kTwoPi);
  return a * std::cos(angle) + b * std::sin(angle);
}

}  // namespace

ShakePath ShakePath::Make(float duration, const glm::vec3& strength, int vibrato, float randomness,
                          bool fadeOut, uint32_t seed) {
  const float swings = std::isfinite(duration) && duration > 0 && vibrato > 0
                           ? static_cast<float>(vibrato) * duration
                           : 0.0f;
  // The minimum is taken as a float because converting one beyond int's range is undefined. At
  // least two waypoints also keep the division by count - 1 below valid.
  const int count =
      std::clamp(static_cast<int>(std::min(swings, float(kMaxSwings))), 2, kMaxSwings);
  const float spread =
      std::isfinite(randomness) ? glm::radians(std::clamp(randomness, 0.0f, 180.0f)) : 0.0f;
  Random random(seed);
  ShakePath path;
  path.waypoints_.reserve(static_cast<size_t>(count));
  glm::vec3 direction = random.UnitVector();
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) {
      direction = -direction;
      if (spread > 0) {
        const float turn = random.Range(-spread, spread);
        direction = glm::normalize(glm::angleAxis(turn, RandomPerpendicular(direction, random)) *
                                   direction);
      }
    }
    // With 5 waypoints the amplitudes are 1, 0.75, 0.5 and 0.25, then the zero added after the
    // loop.
    const float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / (count - 1) : 1.0f;
    path.waypoints_.push_back(direction * strength * amplitude);
  }
  path.waypoints_.push_back(glm::vec3(0.0f));
  return path;
}

glm::vec3 ShakePath::OffsetAt(float progress) const {
  // Written as a negation so that a NaN progress also gives zero.
  if (waypoints_.empty() || !(progress > 0)) return glm::vec3(0.0f);
  if (progress >= 1) return waypoints_.back();
  // With 5 waypoints, progress 0.5 gives 2.5: index 2, halfway from waypoint 1 to waypoint 2.
  const float scaled = progress * static_cast<float>(waypoints_.size());
  const size_t index = std::min(static_cast<size_t>(scaled), waypoints_.size() - 1);
  const glm::vec3 from = index == 0 ? glm::vec3(0.0f) : waypoints_[index - 1];
  const float e = EaseValue(Ease::InOutSine, scaled - static_cast<float>(index));
  return from + (waypoints_[index] - from) * e;
}

}  // namespace platform
