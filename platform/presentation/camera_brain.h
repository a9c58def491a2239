// The camera brain: sits beside the rendering Camera and, every frame, shows on it the live virtual
// camera of highest priority (virtual_camera.h). When that camera changes the brain blends to the
// new one with `defaultBlend` (read at the moment of the change), from the pose shown at that
// moment; the first camera it ever shows, or one chosen with a cut, is shown at once. With no live
// virtual camera the camera is left where it is.
//
// It writes the camera object's world position and rotation and the Camera's field of view, so
// the renderer and everything that reads the camera's transform see the blended pose. It runs its
// after-update step before other behaviours' (execution order -2000), so code that reads the camera
// in its own after-update step sees this frame's pose; targets should move in their per-frame step.
//
// The blend in progress is owned by the brain; ActiveBlend gives access to change it.
#pragma once

#include <optional>

#include "platform/presentation/camera_blend.h"
#include "platform/presentation/virtual_camera.h"
#include "platform/scene/component.h"

namespace platform {

class CameraBrain : public Behaviour {
 public:
  // The blend used for the next change of live camera.
  CameraBlendDefinition defaultBlend;
  // Blends and camera updates on the unscaled clock instead of game time.
  bool ignoreTimeScale = false;

  // The virtual camera shown (or blended to); null before the first or when it is gone.
  VirtualCameraBase* ActiveVirtualCamera() const { return active_.get(); }
  // The blend running, or null. Changing its timeInBlend or duration takes effect at the brain's
  // next step; valid until then.
  CameraBlend* ActiveBlend() { return blend_ ? &*blend_ : nullptr; }
  const CameraBlend* ActiveBlend() const { return blend_ ? &*blend_ : nullptr; }
  bool IsBlending() const { return blend_.has_value(); }
  // The pose written last (meaningful once a virtual camera was shown).
  const CameraPose& CurrentPose() const { return pose_; }

  int ExecutionOrder() const override { return -2000; }

 protected:
  void LateUpdate() override;

 private:
  VirtualCameraBase* ChooseLiveCamera() const;

  Handle<VirtualCameraBase> active_;
  std::optional<CameraBlend> blend_;
  CameraPose pose_;
  bool shownAny_ = false;
};

}  // namespace platform
