// Virtual cameras made of other virtual cameras: their children (virtual cameras on child objects
// whose nearest virtual-camera ancestor is this one) are never shown by the brain directly; the
// group works out its pose from them every frame and the brain shows the group.
// - MixingCamera: a weighted mean of its live children (weights by child order).
// - BlendListCamera: plays its children one after another, each blended in and held for a time,
//   from the moment it becomes live; optionally looping.
// - ClearShotCamera: shows its live child of highest priority; of equal ones the one that looks
//   most directly at `lookAt`; blends when the pick changes.
// - StateDrivenCamera: shows the child that an Animator's integer parameter selects, blending
//   when the value changes.
#pragma once

#include <string>
#include <vector>

#include "platform/presentation/virtual_camera.h"

namespace platform {

class Animator;

class MixingCamera : public VirtualCameraBase {
 public:
  // Weight of child i; children past the end weigh 1, negative weights count as 0.
  std::vector<float> weights;

  void UpdateCameraState(float deltaTime) override;
};

struct BlendListInstruction {
  int camera = 0;                 // child index
  float hold = 1;                 // seconds shown after its blend in
  CameraBlendDefinition blend{};  // how it is blended in (not used for the first)
};

class BlendListCamera : public VirtualCameraBase {
 public:
  std::vector<BlendListInstruction> instructions;
  bool loop = false;

  void UpdateCameraState(float deltaTime) override;
  // Seconds since it became live (the list's clock).
  float elapsed() const { return elapsed_; }

 protected:
  void OnEnable() override;

 private:
  float elapsed_ = 0;
};

// Shared by the groups that pick one child at a time and blend between picks.
class SwitchingCameraGroup : public VirtualCameraBase {
 public:
  CameraBlendDefinition defaultBlend{CameraBlendStyle::EaseInOut, 0.5f, {}};
  // The child shown (or blended to); null when none.
  VirtualCameraBase* LiveChild() const { return live_.get(); }

 protected:
  void OnEnable() override;
  // Shows `pick`, blending from the pose shown when it changes.
  void ShowChild(VirtualCameraBase* pick, float deltaTime);

 private:
  Handle<VirtualCameraBase> live_;
  CameraPose fromPose_;
  float blendTime_ = 0, blendDuration_ = 0;
  CameraBlendDefinition blendUsed_;
  bool shown_ = false;
};

class ClearShotCamera : public SwitchingCameraGroup {
 public:
  Handle<SceneObject> lookAt;  // optional: breaks ties between children

  void UpdateCameraState(float deltaTime) override;
};

struct StateDrivenInstruction {
  int32_t value = 0;  // the parameter's value
  int camera = 0;     // child index shown for it
};

class StateDrivenCamera : public SwitchingCameraGroup {
 public:
  Handle<Animator> animatedTarget;
  std::string parameter;                             // an integer parameter of animatedTarget
  std::vector<StateDrivenInstruction> instructions;  // a value without one shows child 0

  void UpdateCameraState(float deltaTime) override;
};

}  // namespace platform
