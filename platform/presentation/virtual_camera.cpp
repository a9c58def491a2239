/*
 * Works out camera poses from object transforms and keeps the shared list of enabled cameras.
 * Enabling a camera gives it a rising number and puts it at the end of the list; disabling removes
 * it. An update first moves or turns the camera's own object if it has a target, then copies the
 * transform and field of view into state_, so that copy has to come last. Whether a camera stands
 * alone or belongs to a group is read from its ancestors on each query, not stored.
 */
#include "platform/presentation/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

THRONG_REFLECT(platform::VirtualCameraBase, "platform.VirtualCameraBase", platform::Behaviour) {
  using C = platform::VirtualCameraBase;
  type.Abstract();
  type.Field("priority", &C::priority).Field("fieldOfView", &C::fieldOfView);
}
THRONG_REFLECT(platform::VirtualCamera, "platform.VirtualCamera", platform::VirtualCameraBase) {
  using C = platform::VirtualCamera;
  type.Field("follow", &C::follow)
      .Field("followOffset", &C::followOffset)
      .Field("followDamping", &C::followDamping)
      .Field("lookAt", &C::lookAt)
      .Field("lookAtOffset", &C::lookAtOffset);
}
THRONG_REFLECT(platform::FreeLookCamera, "platform.FreeLookCamera", platform::VirtualCameraBase) {
  using C = platform::FreeLookCamera;
  type.Field("follow", &C::follow)
      .Field("radius", &C::radius)
      .Field("height", &C::height)
      .Field("orbitAngle", &C::orbitAngle)
      .Field("orbitSpeed", &C::orbitSpeed)
      .Field("lookAtOffset", &C::lookAtOffset);
}

namespace platform {

namespace {

// Cameras that became live, oldest first; entries of destroyed cameras read empty.
std::vector<Handle<VirtualCameraBase>>& LiveList() {
  static std::vector<Handle<VirtualCameraBase>> list;
  return list;
}
uint64_t nextLiveIndex = 1;

// The rotation that looks from `eye` toward `target` (+z forward, world up), or `fallback` when
// they coincide or the view is straight up or down.
glm::quat LookRotation(const glm::vec3& eye, const glm::vec3& target, const glm::quat& fallback) {
  const glm::vec3 forward = target - eye;
  const float length = glm::length(forward);
  // Written as a negated test so that a NaN length also takes the fallback.
  if (!(length > 1e-5f)) return fallback;
  const glm::vec3 f = forward / length;
  glm::vec3 up(0, 1, 0);
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = fallback * glm::vec3(0, 0, 1);
  // For a view along +z, up cross f gives +x and f cross right gives +y, so the matrix columns are
  // the camera's own axes in world space.
  const glm::vec3 right = glm::normalize(glm::cross(up, f));
  const glm::vec3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

}  // namespace

std::vector<VirtualCameraBase*> VirtualCameraBase::LiveCameras() {
  auto& list = LiveList();
  // Empty handles must go first, because the loop below dereferences each entry.
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }),
             list.end());
  std::vector<VirtualCameraBase*> out;
  for (const auto& h : list)
    if (h->IsLive() && !h->ParentCamera()) out.push_back(h.get());
  return out;
}

VirtualCameraBase* VirtualCameraBase::ParentCamera() const {
  // The walk starts at the parent, so a camera never finds itself. It does not test whether the
  // group is live: a camera under a disabled group still has a parent and stays out of
  // LiveCameras.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* group = t->gameObject().GetComponent<VirtualCameraBase>()) return group;
  return nullptr;
}

std::vector<VirtualCameraBase*> VirtualCameraBase::ChildCameras() const {
  std::vector<VirtualCameraBase*> out;
  // The search can also return this camera and the children of nested groups; comparing the
  // nearest parent keeps only direct members.
  for (VirtualCameraBase* c : gameObject().GetComponentsInChildren<VirtualCameraBase>(false))
    if (c != this && c->IsLive() && c->ParentCamera() == this) out.push_back(c);
  return out;
}

void VirtualCameraBase::OnEnable() {
  liveSince_ = nextLiveIndex++;
  auto& list = LiveList();
  // Removing an old entry first keeps one per camera and leaves the list in the order of
  // liveSince_.
  list.erase(std::remove(list.begin(), list.end(), Handle<VirtualCameraBase>(this)), list.end());
  list.emplace_back(this);
  state_ = PoseOfTransform();
}

void VirtualCameraBase::OnDisable() {
  auto& list = LiveList();
  list.erase(std::remove(list.begin(), list.end(), Handle<VirtualCameraBase>(this)), list.end());
}

CameraPose VirtualCameraBase::PoseOfTransform() const {
  CameraPose pose;
  pose.position = transform().position();
  pose.rotation = transform().rotation();
  pose.fieldOfView = fieldOfView;
  return pose;
}

void VirtualCameraBase::UpdateCameraState(float) {
  state_ = PoseOfTransform();
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
  Transform& t = transform();
  if (SceneObject* target = follow.get()) {
    const glm::vec3 wanted = target->transform().position() + followOffset;
    // The first update with a target goes straight to the offset, so the camera does not glide in
    // from wherever its object stood.
    if (followDamping > 0.0f && placed_) {
      // About 99% of the gap is closed after `followDamping` seconds.
      const float keep = std::exp(-4.6f * std::max(deltaTime, 0.0f) / followDamping);
      // With a damping of 2 and a step of 0.5 seconds, keep is exp(-1.15), about 0.32, so a third
      // of the gap remains. Two steps of 0.25 multiply to the same factor, so for a still target
      // the motion does not depend on the frame rate.
      t.SetPosition(wanted + (t.position() - wanted) * keep);
    } else {
      t.SetPosition(wanted);
    }
    placed_ = true;
  } else {
    // An update without a target makes the next one snap again; swapping one target directly for
    // another stays damped.
    placed_ = false;
  }
  // Aiming follows the move so that the rotation is worked out from this frame's position.
  if (SceneObject* target = lookAt.get())
    t.SetRotation(
        LookRotation(t.position(), target->transform().position() + lookAtOffset, t.rotation()));
  state_ = PoseOfTransform();
}

void FreeLookCamera::UpdateCameraState(float deltaTime) {
  Transform& t = transform();
  if (SceneObject* target = follow.get()) {
    // The wrap keeps the stored angle small: 350 plus 20 becomes 10. fmod keeps the sign, so a
    // negative speed gives angles between -360 and 0.
    orbitAngle = std::fmod(orbitAngle + orbitSpeed * std::max(deltaTime, 0.0f), 360.0f);
    const float a = glm::radians(orbitAngle);
    const glm::vec3 centre = target->transform().position();
    // Angle 0 puts the camera on the target's -z side and 90 on its -x side.
    t.SetPosition(centre + glm::vec3(-std::sin(a) * radius, height, -std::cos(a) * radius));
    t.SetRotation(LookRotation(t.position(), centre + lookAtOffset, t.rotation()));
  }
  state_ = PoseOfTransform();
}

}  // namespace platform
