// The camera rig: following the crowd, shake, closing shot, lens and fog changes, reset.
#include "game/presentation/custom_camera.h"

#include <algorithm>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/support/utils.h"
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/presentation/render_settings.h"
#include "platform/reflection/type_registry.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

CustomCamera* CustomCamera::instance() {
  // The scene search runs only while no rig is registered. Remember keeps its result, so later
  // calls skip the search.
  if (!_instance && platform::Engine::HasCurrent())
    _instance.Remember(platform::engine().FindObjectOfType<CustomCamera>());
  return _instance.get();
}

void CustomCamera::InitSingleton() {
  _instance.Register(*this);
}

// ---- Creation and the game's events -------------------------------------------------------------

void CustomCamera::Awake() {
  InitSingleton();
  _transform = &transform();
  // Reset and ResetFOV return to the values taken here. Without a camera the rotation stays the
  // identity and the field of view 60.
  _basePos = _transform->position();
  if (platform::Transform* cam = cameraTransform()) _baseRot = cam->rotation();
  if (platform::Camera* cam = mainCam.get()) _baseFov = cam->fieldOfView;
}

void CustomCamera::Start() {
  if (GameManager* game = GameManager::instance())
    _onReset = game->onReset.Connect(this, &CustomCamera::Reset);
  FindTarget();
}

void CustomCamera::OnDestroy() {
  _instance.Unregister(*this);
}

bool CustomCamera::FindTarget() {
  // The offset must be measured once only. LateUpdate calls this every frame, and a fresh offset
  // each time would make the goal equal the rig's own z, so the rig would never follow.
  if (_target) return true;
  PlayerController* crowd = PlayerController::instance();
  if (!crowd) return false;
  _target = &crowd->gameObject();
  _offset = _transform->position() - crowd->transform().position();
  return true;
}

platform::Transform* CustomCamera::cameraTransform() const {
  if (platform::Camera* cam = mainCam.get()) return &cam->transform();
  return nullptr;
}

// ---- Following ----------------------------------------------------------------------------------

void CustomCamera::LateUpdate() {
  const GameManager* game = GameManager::instance();
  if (game && game->state == GameState::Gameover) return;
  // A crowd made after the rig's first start is taken up when it appears.
  if (!FindTarget()) return;
  const float dt = platform::engine().clock().deltaTime();
  // The share of the remaining distance covered this frame: about 0.083 at 60 frames per second.
  // The clamp makes a frame of 0.2 s or longer land on the goal instead of overshooting it.
  const float k = std::clamp(dt * 5.0f, 0.0f, 1.0f);
  const glm::vec3 current = _transform->position();
  // With the crowd at z = 20 and an offset of -8 the goal is z = 12. Only z uses the offset; a rig
  // that starts off centre glides to x = 0.
  const glm::vec3 goal(0.0f, current.y, _target->transform().position().z + _offset.z);
  _transform->SetPosition(glm::mix(current, goal, k));
}

// ---- Shots and shakes ---------------------------------------------------------------------------

void CustomCamera::EndCam() {
  platform::Transform* cam = cameraTransform();
  platform::SceneObject* pose = endPos.get();
  if (!cam || !pose) return;
  // Both tweens work in local space because LateUpdate goes on moving the rig, and the camera must
  // reach its closing pose relative to it.
  platform::DOLocalMove(*cam, pose->transform().localPosition(), 1.0f)
      .SetEase(platform::Ease::OutQuad);
  platform::DOLocalRotateQuaternion(*cam, pose->transform().localRotation(), 1.0f)
      .SetEase(platform::Ease::OutQuad);
}

void CustomCamera::Shake(float pDuration, const glm::vec3& pStrength, int pVibrato, bool pFadeOut,
                         int pLoop) {
  platform::Transform* cam = cameraTransform();
  if (!cam) return;
  // The completion reaches the rig through the single-instance access (a weak one), so that a rig
  // gone meanwhile is never touched; the closure holds one pointer, kept in the tween without
  // allocating (a handle to the rig would not fit).
  CustomCamera* self = this;
  platform::DOShakeRotation(*cam, pDuration, pStrength, pVibrato, 90.0f, pFadeOut)
      .SetLoops(pLoop)
      .OnComplete([self] {
        CustomCamera* rig = _instance.get();
        if (rig != self) return;
        if (platform::Transform* t = rig->cameraTransform()) t->SetRotation(rig->_baseRot);
      });
}

// ---- Lens, background and fog -------------------------------------------------------------------

void CustomCamera::ChangeFOV(float pFov, float pDuration) {
  platform::Camera* cam = mainCam.get();
  if (!cam) return;
  platform::TweenRunner& tweens = platform::engine().tweens();
  // Two changes at once would pull the one value both ways.
  tweens.Kill(cam);
  // The camera is passed as the tween's target, which is how the next call's Kill finds this
  // tween. Out-back easing runs past pFov before settling on it.
  tweens
      .To(
          cam, [cam] { return cam->fieldOfView; }, [cam](float fov) { cam->fieldOfView = fov; },
          pFov, pDuration)
      .SetEase(platform::Ease::OutBack);
}

void CustomCamera::ResetFOV() {
  ChangeFOV(_baseFov, 0.75f);
}

void CustomCamera::ChangeBackgroundColor(platform::Color pColor) {
  if (platform::Camera* cam = mainCam.get()) cam->backgroundColor = pColor;
}

void CustomCamera::ChangeFogColor(platform::Color pColor) {
  platform::engine().renderSettings().fogColor = pColor;
}

void CustomCamera::UpdateCam() {
  // Later resets return to this pose instead of the one from Awake. The base field of view is not
  // taken again, so ResetFOV still goes to the value at creation.
  _basePos = _transform->position();
  if (platform::Transform* cam = cameraTransform()) _baseRot = cam->rotation();
  // FindTarget returns early when a target is already held, so the new offset has to be measured
  // here.
  if (platform::SceneObject* target = _target.get())
    _offset = _basePos - target->transform().position();
  else
    FindTarget();
}

// ---- Reset --------------------------------------------------------------------------------------

void CustomCamera::Reset() {
  platform::Transform* cam = cameraTransform();
  // A closing shot or shake still running jumps to its end first, so nothing moves afterwards.
  if (cam) Utils::ResetTween(*cam, true);
  _transform->SetPosition(_basePos);
  // The rig goes back even when the camera is gone; only the steps below need one.
  if (!cam) return;
  // The camera's resting place is the rig's origin, not a recorded position. The rotation below is
  // a world rotation, as Awake or UpdateCam read it.
  cam->SetLocalPosition(glm::vec3(0.0f));
  cam->SetRotation(_baseRot);
}

THRONG_REFLECT(CustomCamera, "CustomCamera", platform::Behaviour) {
  using C = CustomCamera;
  type.Field("mainCam", &C::mainCam).Field("endPos", &C::endPos);
  // These three are not serialised because Awake and FindTarget work them out again at run time.
  type.Field("_basePos", &C::_basePos).Private().NotSerialised();
  type.Field("_baseFov", &C::_baseFov).Private().NotSerialised();
  type.Field("_offset", &C::_offset).Private().NotSerialised();
  type.Method("EndCam", &C::EndCam);
  // The default duration is repeated from the header, since a member function pointer carries no
  // default arguments. The two values must be kept equal.
  type.Method("ChangeFOV", &C::ChangeFOV, {"pFov", "pDuration"}, {platform::Json(0.75)});
  type.Method("ResetFOV", &C::ResetFOV);
  type.Method("ChangeBackgroundColor", &C::ChangeBackgroundColor, {"pColor"});
  type.Method("ChangeFogColor", &C::ChangeFogColor, {"pColor"});
  type.Method("UpdateCam", &C::UpdateCam);
}
