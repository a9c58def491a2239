// Colliders: trigger volumes on scene objects (box, sphere, capsule), placed in the world through
// the object's transform (position, rotation and lossy scale). A collider is a component owned by
// its scene object; add it with SceneObject::AddComponent (never construct one on its own). It
// joins the installed physics world (the engine's) when created and leaves it when destroyed. Only enabled
// colliders on active objects that are not being destroyed take part in trigger detection.
#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/shapes.h"
#include "platform/scene/component.h"

namespace platform {

class PhysicsWorld;

class Collider : public Component {
 public:
  ~Collider() override;

  bool enabled() const { return enabled_; }
  // A disabled collider takes part in nothing; enabling it again while it overlaps something
  // reports that contact again at the next physics step.
  void SetEnabled(bool value);

  // A trigger reports contacts; a contact needs at least one trigger among the two colliders.
  bool isTrigger = false;
  // Offset of the shape from the object's origin, in the object's local space.
  glm::vec3 center{0.0f};

  // The shape in world space as the transform places it now.
  WorldShape worldShape() const { return Kept().shape; }
  // The world-space box around worldShape().
  Bounds bounds() const { return Kept().bounds; }

  // Where the transform puts `center`: the point, the world rotation's axes and the lossy scale.
  struct Placement {
    glm::vec3 center;
    glm::vec3 axes[3];
    glm::vec3 scale;
  };

 protected:
  Collider();

  // The shape of this kind at a placement of `center`.
  virtual WorldShape ShapeAt(const Placement& placed) const = 0;
  // The kind's own fields that ShapeAt reads, packed so that any change of them changes the key.
  virtual glm::vec4 ShapeKey() const = 0;

 private:
  friend class PhysicsWorld;
  // The world shape with its bounds and whether it is finite, as the last reading found them.
  struct KeptShape {
    WorldShape shape;
    Bounds bounds;
    bool finite = false;
  };

  // World placement of `center`, kept until the transform or one above it changes, or `center`
  // does (most colliders never move).
  const Placement& Placed() const;
  // The world shape, kept until the placement is computed again or the shape key changes.
  const KeptShape& Kept() const;

  mutable Placement placed_{};
  mutable glm::vec3 placedCenter_{0.0f};  // `center` when placed_ was computed
  mutable uint64_t placedStale_ = 0;      // the transform's stale count then
  mutable uint64_t placedCount_ = 0;      // how many times placed_ was computed
  mutable bool placedValid_ = false;
  mutable KeptShape kept_{};
  mutable glm::vec4 keptKey_{0.0f};     // ShapeKey() when kept_ was computed
  mutable uint64_t keptPlacement_ = 0;  // placedCount_ then (0: never computed)
  bool enabled_ = true;
  PhysicsWorld* world_ = nullptr;  // the world this collider is registered with, if any
  size_t slot_ = 0;                // index in the world's collider list
  size_t enabledSlot_ = 0;         // index in the world's list of enabled colliders
};

// An oriented box: `size` in local units, scaled by the lossy scale and turned with the object.
// The shear that a non-uniform scale under a rotated parent would add is not modelled.
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  WorldShape ShapeAt(const Placement& placed) const override;
  glm::vec4 ShapeKey() const override;
};

// A sphere whose radius is scaled by the largest component of the lossy scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  WorldShape ShapeAt(const Placement& placed) const override;
  glm::vec4 ShapeKey() const override;
};

// A capsule along the local axis `direction` (0 x, 1 y, 2 z; other values are clamped to that
// range): `height` is its whole length, caps included, scaled along that axis; `radius` is scaled
// by the larger of the other two scale components. A height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  WorldShape ShapeAt(const Placement& placed) const override;
  glm::vec4 ShapeKey() const override;
};

}  // namespace platform
