/*
 * Builds and samples curves made of keyframes. Every way of adding keys ends in AddKey, which
 * keeps keys_ sorted with no two equal times. Evaluate relies on that order for its binary search
 * and on distinct times for its division.
 */
#include "platform/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  keys_.reserve(keys.size());
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  const float span = timeEnd - timeStart;
  // For keys at (0, 0) and (2, 6) the slope is 3. With equal times there is no slope to compute,
  // and the second key replaces the first.
  const float slope = span != 0 ? (valueEnd - valueStart) / span : 0.0f;
  return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    // insert may move the storage, so the iterator it returns is the one to use.
    at = keys_.insert(at, key);
  }
  return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`; the segment is [next - 1, next].
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // The end checks above leave a time strictly between the first and last keys, so next is neither
  // begin() nor end().
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time while s runs from 0 to 1, hence the factor span. With values 0
  // and 1 and flat tangents, s = 0.25 gives h01 = 0.15625, which is the result.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace platform
