/*
 * Chooses the virtual camera to show, starts or advances the blend towards it, and writes the
 * resulting pose to this object. Each late update compares the choice with active_, so a blend
 * starts only on a change. pose_ keeps the last pose written, which is where the next blend
 * starts. Cameras are updated before their State is read.
 */
#include "platform/presentation/camera_brain.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/presentation/animation_curve_codec.h"
#include "platform/presentation/camera.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

THRONG_REFLECT(platform::CameraBlendDefinition, "platform.CameraBlendDefinition") {
  using C = platform::CameraBlendDefinition;
  type.Field("style", &C::style).Field("time", &C::time).Field("customCurve", &C::customCurve);
}
THRONG_REFLECT(platform::CameraBrain, "platform.CameraBrain", platform::Behaviour) {
  using C = platform::CameraBrain;
  type.Field("defaultBlend", &C::defaultBlend).Field("ignoreTimeScale", &C::ignoreTimeScale);
}

namespace platform {

// On equal priority the camera with the larger liveSince wins; on a full tie the first in the list
// stays. Null when none is live.
VirtualCameraBase* CameraBrain::ChooseLiveCamera() const {
  VirtualCameraBase* best = nullptr;
  for (VirtualCameraBase* c : VirtualCameraBase::LiveCameras())
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->liveSince() > best->liveSince()))
      best = c;
  return best;
}

void CameraBrain::LateUpdate() {
  const Clock& clock = gameObject().scenes().clock();
  const float dt = ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();

  VirtualCameraBase* chosen = ChooseLiveCamera();
  if (chosen != active_.get()) {
    if (chosen && shownAny_ && !defaultBlend.Cuts()) {
      CameraBlend blend;
      // From the middle of a blend the pose shown now is the start; otherwise the camera left.
      if (!blend_ && active_) blend.from = active_;
      blend.fromPose = pose_;
      blend.to = chosen;
      blend.definition = defaultBlend;
      blend.duration = defaultBlend.time;
      if (defaultBlend.style == CameraBlendStyle::Custom && defaultBlend.customCurve.length() == 0)
        Log::Warning("[CameraBrain] a custom blend to '" + chosen->gameObject().name() +
                     "' has no curve; it blends linearly");
      blend_ = blend;
    } else {
      blend_.reset();
    }
    active_ = chosen;
  } else if (blend_) {
    // Not reached on the frame a blend starts, so that frame is posed with timeInBlend 0.
    blend_->timeInBlend += dt;
  }

  VirtualCameraBase* shown = active_.get();
  if (!shown) {
    blend_.reset();
    return;
  }
  shown->UpdateCameraState(dt);
  if (blend_) {
    // The test against shown keeps one camera from being updated twice by dt in the same step.
    if (VirtualCameraBase* from = blend_->from.get(); from && from->IsLive() && from != shown) {
      from->UpdateCameraState(dt);
      blend_->fromPose = from->State();
    }
    pose_ = BlendPoses(blend_->fromPose, shown->State(), blend_->Weight());
    // Tested after posing, so the final frame of the blend is still written at full weight; the
    // next frame reads the camera's state directly.
    if (blend_->IsComplete()) blend_.reset();
  } else {
    pose_ = shown->State();
  }
  shownAny_ = true;

  Transform& t = transform();
  t.SetPosition(pose_.position);
  t.SetRotation(pose_.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose_.fieldOfView;
}

}  // namespace platform
