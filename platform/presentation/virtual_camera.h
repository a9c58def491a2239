// Virtual cameras: poses a camera brain (camera_brain.h) may show on the rendering camera. Each
// has a priority; the brain shows the live one (active object, enabled) of highest priority and
// blends when that changes. A virtual camera renders nothing itself.
//
// Kinds:
// - VirtualCamera: the plain camera. Without targets it is fixed where its object stands. With
//   `follow` it keeps `followOffset` (world space) from that object, with optional damping. With
//   `lookAt` it turns to face that object (plus `lookAtOffset`). Both may be set.
// - FreeLookCamera: orbits its `follow` target at a radius and height, turning around it at
//   `orbitSpeed` degrees per second (or held at `orbitAngle`), always looking at it.
// Cameras with targets move their own object, so the scene shows where they are. Groups of virtual
// cameras (mixing, blend list, clear shot, state driven) are in virtual_camera_groups.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/presentation/camera_blend.h"
#include "platform/scene/component.h"

namespace platform {

class SceneObject;

class VirtualCameraBase : public Behaviour {
 public:
  // Higher wins among live cameras; of equal priorities the one that became live last wins.
  int priority = 10;
  float fieldOfView = 60;  // vertical, degrees

  bool IsLive() const { return isActiveAndEnabled(); }
  // The pose worked out by the last UpdateCameraState (from its object's transform before that).
  const CameraPose& State() const { return state_; }
  // Works out this frame's pose; the brain calls it once per frame for the cameras it shows.
  virtual void UpdateCameraState(float deltaTime);
  // Counts up each time a camera becomes live; orders cameras of equal priority.
  uint64_t liveSince() const { return liveSince_; }

  // The nearest virtual camera on an ancestor object: the group this camera belongs to, which
  // shows it instead of the brain. Null for a camera of its own.
  VirtualCameraBase* ParentCamera() const;
  // The live cameras that belong to this one, in hierarchy order.
  std::vector<VirtualCameraBase*> ChildCameras() const;

  // The live cameras that belong to no group, in the order they became live. Valid for the length
  // of the call.
  static std::vector<VirtualCameraBase*> LiveCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  CameraPose PoseOfTransform() const;
  CameraPose state_;

 private:
  uint64_t liveSince_ = 0;
};

class VirtualCamera : public VirtualCameraBase {
 public:
  Handle<SceneObject> follow;        // empty: stays where its object is
  glm::vec3 followOffset{0, 2, -6};  // world space, from the follow target
  float followDamping = 0;           // seconds to close most of a gap; 0 keeps the offset exactly
  Handle<SceneObject> lookAt;        // empty: keeps its object's rotation
  glm::vec3 lookAtOffset{0, 0, 0};   // world space, added to the look-at target's position

  void UpdateCameraState(float deltaTime) override;

 private:
  bool placed_ = false;  // damping starts from the exact offset
};

class FreeLookCamera : public VirtualCameraBase {
 public:
  Handle<SceneObject> follow;  // the object orbited and looked at; none: behaves as fixed
  float radius = 8;
  float height = 3;
  float orbitAngle = 0;  // degrees around the world's up, 0 behind the target (-z)
  float orbitSpeed = 0;  // degrees per second added to orbitAngle
  glm::vec3 lookAtOffset{0, 0, 0};

  void UpdateCameraState(float deltaTime) override;
};

}  // namespace platform
