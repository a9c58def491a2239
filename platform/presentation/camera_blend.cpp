/*
 * Turns the progress of a camera blend into a weight and mixes two poses by it. CameraBlend
 * divides elapsed time by duration, the definition shapes that fraction by its style, and
 * BlendPoses applies the resulting weight to position, rotation and field of view.
 */
#include "platform/presentation/camera_blend.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/type_registry.h"

THRONG_REFLECT_ENUM(platform::CameraBlendStyle, "platform.CameraBlendStyle", "Cut", "EaseInOut",
                    "EaseIn", "EaseOut", "HardIn", "HardOut", "Linear", "Custom");

namespace platform {

const char* CameraBlendStyleName(CameraBlendStyle style) {
  switch (style) {
    case CameraBlendStyle::Cut:
      return "Cut";
    case CameraBlendStyle::EaseInOut:
      return "EaseInOut";
    case CameraBlendStyle::EaseIn:
      return "EaseIn";
    case CameraBlendStyle::EaseOut:
      return "EaseOut";
    case CameraBlendStyle::HardIn:
      return "HardIn";
    case CameraBlendStyle::HardOut:
      return "HardOut";
    case CameraBlendStyle::Linear:
      return "Linear";
    case CameraBlendStyle::Custom:
      return "Custom";
  }
  return "Unknown";
}

// Weight 0 gives the first pose and 1 the second; the weight is not clamped here.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight) {
  CameraPose out;
  out.position = from.position + (to.position - from.position) * weight;
  glm::quat target = to.rotation;
  // A quaternion and its negative are the same rotation, so the sign may be flipped freely.
  if (glm::dot(from.rotation, target) < 0.0f) target = -target;  // the shorter arc
  out.rotation = glm::normalize(glm::slerp(from.rotation, target, weight));
  out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight;
  return out;
}

float CameraBlendDefinition::Weight(float progress) const {
  // NaN would pass through clamp, so it is taken as a finished blend.
  const float t = std::isnan(progress) ? 1.0f : std::clamp(progress, 0.0f, 1.0f);
  switch (style) {
    case CameraBlendStyle::Cut:
      return 1.0f;
    case CameraBlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::EaseIn:
      // Starts flat and ends at slope 1: t = 0.5 gives 0.25 * 1.5 = 0.375. EaseOut is its mirror
      // and gives 0.625 there.
      return t * t * (2.0f - t);
    case CameraBlendStyle::EaseOut:
      return t * (1.0f + t - t * t);
    case CameraBlendStyle::HardIn:
      // Steeper than EaseIn: t = 0.5 gives 0.125, and HardOut mirrors it with 0.875.
      return t * t * t;
    case CameraBlendStyle::HardOut: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case CameraBlendStyle::Linear:
      return t;
    case CameraBlendStyle::Custom:
      // A custom curve without keys falls back to linear; a curve's result is used unclamped.
      return customCurve.length() > 0 ? customCurve.Evaluate(t) : t;
  }
  return t;
}

float CameraBlend::Weight() const {
  // A complete blend weighs exactly 1, even if a custom curve ends elsewhere.
  if (IsComplete()) return 1.0f;
  return definition.Weight(timeInBlend / duration);
}

}  // namespace platform
