// The camera rig's shake and closing shot.
#include "game/custom_camera.h"

#include "platform/scene/engine.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

platform::Handle<CustomCamera> CustomCamera::_instance;

CustomCamera* CustomCamera::instance() {
  // Lets callers reach the rig before its Awake has run. The search repeats on later calls for as
  // long as nothing is found.
  if (!_instance && platform::Engine::HasCurrent())
    _instance = platform::engine().FindObjectOfType<CustomCamera>();
  return _instance.get();
}

void CustomCamera::InitSingleton() {
  // A second rig removes its own object and the first stays registered. A rig that instance()
  // found earlier is already this one and passes.
  if (_instance && _instance.get() != this) {
    platform::engine().Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void CustomCamera::Awake() {
  InitSingleton();
  // Taken before any shake, in world space; without a camera it stays the identity.
  if (platform::Transform* cam = cameraTransform()) _baseRot = cam->rotation();
}

void CustomCamera::OnDestroy() {
  // A duplicate being destroyed must not unregister the rig that stays.
  if (_instance.get() == this) _instance.Reset();
}

platform::Transform* CustomCamera::cameraTransform() const {
  if (platform::Camera* cam = mainCam.get()) return &cam->transform();
  return nullptr;
}

void CustomCamera::EndCam() {
  platform::Transform* cam = cameraTransform();
  platform::SceneObject* pose = endPos.get();
  if (!cam || !pose) return;
  platform::DOLocalMove(*cam, pose->transform().localPosition(), 1.0f)
      .SetEase(platform::Ease::OutQuad);
  platform::DOLocalRotateQuaternion(*cam, pose->transform().localRotation(), 1.0f)
      .SetEase(platform::Ease::OutQuad);
}

void CustomCamera::Shake(float pDuration, const glm::vec3& pStrength, int pVibrato, bool pFadeOut,
                         int pLoop) {
  platform::Transform* cam = cameraTransform();
  if (!cam) return;
  // The tween may outlive the rig, so completion goes through a handle that then yields null.
  platform::Handle<CustomCamera> self(this);
  platform::DOShakeRotation(*cam, pDuration, pStrength, pVibrato, 90.0f, pFadeOut)
      .SetLoops(pLoop)
      .OnComplete([self] {
        // Puts the exact rotation back, so repeated shakes leave no accumulated tilt.
        if (CustomCamera* rig = self.get())
          if (platform::Transform* t = rig->cameraTransform()) t->SetRotation(rig->_baseRot);
      });
}

THRONG_REFLECT(CustomCamera, "CustomCamera", platform::Behaviour) {
  type.Field("mainCam", &CustomCamera::mainCam).Field("endPos", &CustomCamera::endPos);
}
