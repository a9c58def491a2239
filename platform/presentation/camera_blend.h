// Blends between virtual cameras: the styles a blend eases with, a blend's definition (style,
// length, custom curve) and a blend in progress as the camera brain runs it. Plain data; the brain
// (camera_brain.h) owns the blend it runs.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/object.h"
#include "platform/tween/animation_curve.h"

namespace platform {

class VirtualCameraBase;

// How a blend moves from the camera left to the camera entered, as weight over progress (both
// 0..1). Cut jumps at once. EaseInOut: 3t^2 - 2t^3 (slow at both ends). EaseIn: 2t^2 - t^3 (slow
// start, arrives at full speed). EaseOut: t + t^2 - t^3 (leaves at full speed, slow end). HardIn:
// t^3. HardOut: 1 - (1 - t)^3. Linear: t. Custom: the definition's curve (linear when it has no
// keys).
enum class CameraBlendStyle : int32_t {
  Cut = 0,
  EaseInOut = 1,
  EaseIn = 2,
  EaseOut = 3,
  HardIn = 4,
  HardOut = 5,
  Linear = 6,
  Custom = 7,
};

// "EaseInOut" for CameraBlendStyle::EaseInOut, as in logs.
const char* CameraBlendStyleName(CameraBlendStyle style);

// What a camera shows: where it is, where it looks, its vertical field of view (degrees).
struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

// `from` at weight 0, `to` at weight 1: position and field of view along a straight line, the
// rotation along the shorter arc. Weights outside 0..1 (an overshooting custom curve) extrapolate.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight);

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2.0f;           // seconds; 0, less or not a number cuts
  AnimationCurve customCurve;  // for Custom; no keys means none

  // Cut style or no positive time: the change of camera is a cut.
  bool Cuts() const { return style == CameraBlendStyle::Cut || !(time > 0.0f); }
  // The weight of the camera entered at `progress` (clamped to 0..1).
  float Weight(float progress) const;
};

// A blend the brain is running. The brain reads and advances it every frame; code may change
// timeInBlend and duration of the running blend (through CameraBrain::ActiveBlend) to stretch or
// shorten it.
struct CameraBlend {
  // The camera left: while it stays live its pose is read every frame, once it is gone (or when
  // the blend started from the middle of another blend) fromPose holds its last pose.
  Handle<VirtualCameraBase> from;
  CameraPose fromPose;
  Handle<VirtualCameraBase> to;  // the camera entered
  CameraBlendDefinition definition;
  float duration = 0;  // seconds
  float timeInBlend = 0;

  bool IsComplete() const { return !(duration > 0.0f) || timeInBlend >= duration; }
  // The weight of `to` now (1 once complete).
  float Weight() const;
};

}  // namespace platform
