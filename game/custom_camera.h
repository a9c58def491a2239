// CustomCamera: the game's camera rig, carrying the rendering camera as its child. This is the
// part the crowd uses: the rotation shake when the crowd loses members and the closing shot at
// the end of a level. Following the crowd and returning to the first pose on reset come with the
// rest of the game camera. One per main scene (the game's single-instance access).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/presentation/camera.h"
#include "platform/reflection/type_registry.h"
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
  void EndCam();
  // Rotation shake of the camera for pDuration seconds with per-axis strength (degrees),
  // pVibrato swings and a randomness of 90 degrees, decaying when pFadeOut; pLoop more rounds
  // (0: once). When it completes the camera's world rotation returns to the base rotation.
  void Shake(float pDuration, const glm::vec3& pStrength, int pVibrato, bool pFadeOut = true,
             int pLoop = 0);

  // ---- Readings ----
  const glm::quat& baseRotation() const { return _baseRot; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;
  void InitSingleton();
  platform::Transform* cameraTransform() const;

  static platform::Handle<CustomCamera> _instance;
  glm::quat _baseRot{1.0f, 0.0f, 0.0f, 0.0f};
};
