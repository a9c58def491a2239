// An authored curve of keyframes with tangents (cubic Hermite between keys), used as a custom
// ease mapping progress to progress, and by anything that samples an editor-drawn shape. Before
// the first key and after the last the curve holds the end values.
#pragma once

#include <vector>

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope makes the
  // segment a step: it holds the earlier key's value up to the later key.
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; of two keys at the same time the later one given is kept.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two keys (tangents along it).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends (zero tangents): an ease in and out.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // 0 for a curve without keys; the key's value for a curve of one key.
  float Evaluate(float time) const;

  // Inserts in time order, replacing a key at the same time. Returns the key's index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
