// Position, rotation and scale of a scene object, local to its parent, and the parent/child links.
// A transform is owned by its scene object and lives exactly as long.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return owner_; }

  // --- Local values (relative to the parent) ---
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Moved();
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    Moved();
  }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Moved();
  }
  // Euler angles in degrees, applied z, then x, then y (the engine's convention).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // --- World values ---
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // World scale, exact without rotations and approximate with them.
  glm::vec3 lossyScale() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Kept from one call to the next until this transform or one above it changes.
  glm::mat4 localToWorldMatrix() const;
  // How many times the kept world matrix went stale (this transform or one above it changed
  // after it was computed). Once localToWorldMatrix() has been read, an unchanged count means
  // that nothing here or above has changed since: what a reader derived from the placement holds.
  uint64_t staleCount() const { return staleCount_; }
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }

  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Turns so that forward points at the target.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // --- Hierarchy ---
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps world position, rotation and scale; otherwise the local values stay.
  // A transform cannot become a child of itself or of one of its descendants (refused, logged).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // asserts on a bad index
  const std::vector<Transform*>& children() const { return children_; }
  // Room for this many children without the list allocating as they arrive.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  Transform& root();

 private:
  friend class SceneObject;
  friend class BehaviourRegistry;
  void DetachFromParent();
  // Takes the children marked unlisted_ out of the child list in one pass. Each keeps its parent
  // pointer (world positions read while it goes stay right) until it is deleted or moved; used
  // when many siblings are destroyed at the end of the same frame.
  void UnlistMarkedChildren();
  // The local values or the parent changed: this world matrix and those below it are stale.
  void Moved() {
    if (worldValid_) InvalidateWorld();
  }
  void InvalidateWorld();

  // What a walk that sets many transforms a frame reads and writes of each comes first, in 40
  // bytes: the local position and rotation, the world matrix's validity and the parent pointer
  // (the crowd's walk fetches them ahead).
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldValid_ = false;
  // Some child computed its world matrix since this transform last invalidated its children:
  // while it is false, none of them holds a valid one, and invalidating stops here without
  // visiting them (a crowd's container moves every frame above thousands of children whose
  // world matrices nobody reads).
  mutable bool childWorldValid_ = false;
  bool unlisted_ = false;       // out of parent_'s child list, or about to be
  bool unlistPending_ = false;  // as a parent: UnlistMarkedChildren is due this batch
  Transform* parent_ = nullptr;
  SceneObject& owner_;
  glm::vec3 localScale_{1.0f};
  std::vector<Transform*> children_;
  // The local-to-world matrix as last computed. A valid one implies valid ones all the way up,
  // so invalidating stops at a transform that is already stale.
  mutable glm::mat4 world_{1.0f};
  uint64_t staleCount_ = 0;
};

// Euler angles (degrees, z then x then y) to a rotation and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace platform
