/*
 * Computes a shake's offsets on demand from a few settings and a seed. OffsetAt finds the swing
 * that the progress falls in and eases between two Waypoints, which scale the unit vectors that
 * DirectionOf draws. DirectionOf is const but moves a mutable cursor and fills checkpoints, so one
 * path must not be read from two threads at once.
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

// Draws on a random state kept by the caller.
class Random {
 public:
  explicit Random(uint32_t& state) : state_(state) {}
  // Uniform in [0, 1).
  float Next() {
    // Xorshift maps 0 to 0 for ever, so the state must start non-zero; Make replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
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
  uint32_t& state_;
};

// A unit vector at right angles to `v` (a unit vector), in a random direction around it.
glm::vec3 RandomPerpendicular(const glm::vec3& v, Random& random) {
  // The helper axis must not be nearly parallel to `v`, or the cross product would be too short to
  // normalize.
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
  ShakePath path;
  // Capped as a float before the cast, since a huge product would not fit an int. 0.5 s at 10 per
  // second gives 5 swings.
  path.count_ = std::clamp(static_cast<int>(std::min(swings, float(kMaxSwings))), 2, kMaxSwings);
  path.spread_ =
      std::isfinite(randomness) ? glm::radians(std::clamp(randomness, 0.0f, 180.0f)) : 0.0f;
  path.strength_ = strength;
  path.fadeOut_ = fadeOut;
  path.seed_ = seed ? seed : 0x9E3779B9u;
  // Rounded up so that the checkpoints span the path: 100 swings give a stride of 13, with
  // checkpoints at 0, 13 and so on to 91.
  path.stride_ = (path.count_ + kCheckpoints - 1) / kCheckpoints;
  return path;
}

glm::vec3 ShakePath::DirectionOf(int index) const {
  Cursor& c = cursor_;
  if (index == c.at) return c.direction;
  // OffsetAt asks for swing index - 1 and then index each time; keeping the previous direction
  // spares a redraw.
  if (index == c.at - 1) return c.before;
  if (c.at < 0 || index < c.at) {
    // Back to the last checkpoint at or before `index` (checkpoint 0 is the start).
    const int k = std::min(index / stride_, kCheckpoints - 1);
    int from = k;
    while (from > 0 && checkpoints_[from].at < 0) --from;
    if (checkpoints_[from].at >= 0) {
      c = checkpoints_[from];
    } else {
      c.at = 0;
      c.random = seed_;
      Random random(c.random);
      c.direction = random.UnitVector();
      c.before = glm::vec3(0.0f);
      checkpoints_[0] = c;
    }
  }
  Random random(c.random);
  while (c.at < index) {
    c.before = c.direction;
    c.direction = -c.direction;
    if (spread_ > 0) {
      const float turn = random.Range(-spread_, spread_);
      c.direction = glm::normalize(glm::angleAxis(turn, RandomPerpendicular(c.direction, random)) *
                                   c.direction);
    }
    ++c.at;
    // The copy includes the random state, so drawing on from it repeats the same swings.
    if (c.at % stride_ == 0 && c.at / stride_ < kCheckpoints && checkpoints_[c.at / stride_].at < 0)
      checkpoints_[c.at / stride_] = c;
  }
  return c.direction;
}

glm::vec3 ShakePath::Waypoint(int index) const {
  if (index < 0 || index >= count_ - 1) return glm::vec3(0.0f);
  // With 5 swings the amplitudes are 1, 0.75, 0.5 and 0.25, then the zero end.
  const float amplitude = fadeOut_ ? 1.0f - static_cast<float>(index) / (count_ - 1) : 1.0f;
  return DirectionOf(index) * strength_ * amplitude;
}

glm::vec3 ShakePath::OffsetAt(float progress) const {
  if (count_ == 0 || !(progress > 0)) return glm::vec3(0.0f);
  if (progress >= 1) return Waypoint(count_ - 1);
  // With 5 swings, progress 0.5 scales to 2.5: halfway from waypoint 1 to waypoint 2.
  const float scaled = progress * static_cast<float>(count_);
  const int index = std::min(static_cast<int>(scaled), count_ - 1);
  const glm::vec3 from = index == 0 ? glm::vec3(0.0f) : Waypoint(index - 1);
  const float e = EaseValue(Ease::InOutSine, scaled - static_cast<float>(index));
  return from + (Waypoint(index) - from) * e;
}

}  // namespace platform
