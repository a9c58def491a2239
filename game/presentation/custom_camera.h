// CustomCamera: the game's camera rig, carrying the rendering camera as its child. After every
// per-frame update the rig trails the crowd root along the track's centre line (x = 0, its own
// height, a fixed distance behind); it stays put while the game-over screen shows. On top of that
// the camera shakes when the crowd loses members, swings to the closing shot when a level is won,
// and everything returns to the first pose on reset. Field-of-view, background and fog changes
// are offered to testers.
//
// One per main scene (the game's single-instance access; when none is registered yet, instance()
// looks the rig up in the loaded scenes and keeps it). The rig owns nothing: the camera, the
// closing-shot pose and the crowd are scene objects reached by handle.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/support/single_instance.h"
#include "platform/base/color.h"
#include "platform/base/event.h"
#include "platform/presentation/camera.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

class CustomCamera : public platform::Behaviour {
 public:
  // The single rig; when none is registered yet, the first one found in the loaded scenes (kept).
  static CustomCamera* instance();

  // ---- Authored ----
  platform::Handle<platform::Camera> mainCam;      // the rendering camera, a child of the rig
  platform::Handle<platform::SceneObject> endPos;  // the closing shot's local pose

  // Closing shot: the camera's local position and rotation tween to endPos's over 1 s (out-quad).
  // The rig keeps following meanwhile.
  void EndCam();
  // Rotation shake of the camera for pDuration seconds with per-axis strength (degrees),
  // pVibrato swings and a randomness of 90 degrees, decaying when pFadeOut; pLoop more rounds
  // (0: once). When it completes the camera's world rotation returns to the base rotation.
  void Shake(float pDuration, const glm::vec3& pStrength, int pVibrato, bool pFadeOut = true,
             int pLoop = 0);
  // The camera's field of view tweens to pFov degrees (out-back); a change still running is
  // dropped where it stands. ResetFOV goes back to the field of view at creation.
  void ChangeFOV(float pFov, float pDuration = 0.75f);
  void ResetFOV();
  void ChangeBackgroundColor(platform::Color pColor);
  void ChangeFogColor(platform::Color pColor);  // the scene's fog (engine render settings)
  // Takes the current rig and camera pose as the base pose and the follow offset (used after a
  // tester moved or turned the camera).
  void UpdateCam();

  // ---- Readings ----
  const glm::vec3& basePosition() const { return _basePos; }
  const glm::quat& baseRotation() const { return _baseRot; }
  float baseFov() const { return _baseFov; }
  const glm::vec3& offset() const { return _offset; }
  // The crowd root it follows, or null before one was found.
  platform::SceneObject* target() const { return _target.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;
  void InitSingleton();
  // The camera's transform (the camera object may be gone: then null).
  platform::Transform* cameraTransform() const;
  // Finds the crowd root and takes the follow offset from it; false while there is none.
  bool FindTarget();
  // Handler of the game manager's onReset: the first pose again.
  void Reset();

  static inline SingleInstance<CustomCamera> _instance;
  platform::Transform* _transform = nullptr;
  glm::vec3 _basePos{0.0f};
  glm::quat _baseRot{1.0f, 0.0f, 0.0f, 0.0f};
  float _baseFov = 60.0f;
  platform::Handle<platform::SceneObject> _target;
  glm::vec3 _offset{0.0f};
  // The game manager's onReset; left when the rig goes.
  platform::ScopedConnection _onReset;
};
