/*
 * Turns the local position, rotation and scale of a transform into world values and back, and
 * keeps the parent and child links consistent. World values are worked out on demand by going up
 * through the parents; the world matrix is also cached, and a read refreshes stale ancestors
 * first. Changes to local values or to the parent end in Moved, which marks the cached matrix and
 * the valid ones below it stale. Reparenting edits the child lists or the scene's root list, then
 * reports a changed active state to the lifecycle.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/base/log.h"
#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/scene.h"

namespace platform {

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts on a vector first, so this order is what applies z, then x, then y;
  // QuatToEuler takes apart the same product.
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  // Rotation matrix of y * x * z; x = asin(-m[2][1]) in glm's column-major layout.
  const glm::mat3 m = glm::mat3_cast(q);
  // Rounding can push the value just past 1, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = ±90 degrees, y and z turn about the same axis and can't be told apart, so the other
  // branch gives the whole turn to y. For example, (90, 30, 10) comes back as (90, 20, 0).
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Brings each angle into 0 up to but not including 360, so -90 becomes 270. The second test
  // catches a tiny negative angle that rounds to exactly 360 after the addition.
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

glm::vec3 Transform::localEulerAngles() const {
  return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  Moved();
}

glm::mat4 Transform::localToWorldMatrix() const {
  if (!worldValid_) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
      world_ = parent_->localToWorldMatrix() * local;
      // Without this flag the parent's InvalidateWorld would stop early and leave this matrix
      // valid but out of date.
      parent_->childWorldValid_ = true;
    } else {
      world_ = local;
    }
    worldValid_ = true;
  }
  return world_;
}

void Transform::InvalidateWorld() {
  worldValid_ = false;
  // Counts changes from valid to stale, not writes: three moves in a row with no matrix read
  // between them add one.
  ++staleCount_;
  if (!childWorldValid_) return;
  childWorldValid_ = false;
  for (Transform* child : children_) child->Moved();
}

glm::vec3 Transform::position() const {
  // Uses the parent's matrix only, so reading a position doesn't make this transform's own matrix
  // valid.
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f))
                 : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
  Moved();
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  Moved();
}

glm::vec3 Transform::eulerAngles() const {
  return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount() && "GetChild: index out of range; check childCount()");
  // Where asserts are compiled out, a bad index yields null.
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = owner_.scene()) {
    for (SceneObject* o : s->GetRootGameObjects()) roots.push_back(&o->transform());
    list = &roots;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
  } else if (Scene* s = owner_.scene()) {
    s->RemoveRoot(&owner_);
    s->AddRoot(&owner_, index);
  }
}

void Transform::SetAsLastSibling() {
  // Larger than any real child count; the clamp in SetSiblingIndex turns it into the end of the
  // list.
  SetSiblingIndex(1 << 30);
}

// Takes the first child matching each part and never backtracks: if two children are named "A" and
// only the second holds "B", "A/B" finds nothing. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::DetachFromParent() {
  SceneObject::NoteStructureChange();
  if (parent_) {
    // An unlisted child may already be gone from the list, and erase must not be given the end
    // iterator.
    if (!unlisted_) {
      auto& list = parent_->children_;
      list.erase(std::find(list.begin(), list.end(), this));
    }
    unlisted_ = false;
    parent_ = nullptr;
    Moved();
  } else if (Scene* s = owner_.scene()) {
    s->RemoveRoot(&owner_);
  }
}

void Transform::UnlistMarkedChildren() {
  SceneObject::NoteStructureChange();
  std::erase_if(children_, [](const Transform* child) { return child->unlisted_; });
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make every walk up the parent pointers endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("SetParent: '" + owner_.name() +
               "' cannot become a child of itself or of its own "
               "descendant '" +
               newParent->owner_.name() + "'");
    return;
  }
  // These must be read before detaching, while they still follow from the old parent.
  const bool wasActive = owner_.activeInHierarchy();
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  DetachFromParent();  // notes the change
  parent_ = newParent;
  // Detaching calls Moved only if there was a parent, so this covers a former root.
  Moved();
  if (newParent) {
    newParent->children_.push_back(this);
    owner_.SetSceneRecursive(newParent->owner_.scene());
  } else if (Scene* s = owner_.scene()) {
    s->AddRoot(&owner_);
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. A parent scale of 0
    // can't be divided by, so the world scale is stored as the local one.
    for (int i = 0; i < 3; ++i)
      localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    Moved();
  }
  // Comes last so that the lifecycle sees the final parent, scene and placement.
  const bool nowActive = owner_.activeInHierarchy();
  if (wasActive != nowActive) owner_.scenes().lifecycle().OnActivationChanged(owner_, nowActive);
}

}  // namespace platform
