#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/installed.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/transform.h"

namespace platform {

namespace {

// One walk up the hierarchy applies each level's scale, rotation and position to the center (the
// same point the local-to-world matrix gives) and multiplies rotations and scales.
void Place(const Transform& t, const glm::vec3& localCenter, Collider::Placement& p) {
  glm::vec3 point = localCenter;
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 scale(1.0f);
  for (const Transform* level = &t; level; level = level->parent()) {
    point = level->localPosition() + level->localRotation() * (level->localScale() * point);
    rotation = level->localRotation() * rotation;
    scale *= level->localScale();
  }
  p.center = point;
  const glm::mat3 axes = glm::mat3_cast(glm::normalize(rotation));
  for (int i = 0; i < 3; ++i) p.axes[i] = axes[i];
  p.scale = glm::abs(scale);
}

}  // namespace

const Collider::Placement& Collider::Placed() const {
  const Transform& t = transform();
  // Reading the world matrix keeps it, so that any later change here or above counts as stale.
  (void)t.localToWorldMatrix();
  if (placedValid_ && placedStale_ == t.staleCount() && placedCenter_ == center) return placed_;
  Place(t, center, placed_);
  placedCenter_ = center;
  placedStale_ = t.staleCount();
  placedValid_ = true;
  ++placedCount_;
  return placed_;
}

const Collider::KeptShape& Collider::Kept() const {
  const Placement& placed = Placed();
  const glm::vec4 key = ShapeKey();
  // A NaN in the key never equals itself, so such a shape is computed at every reading.
  if (keptPlacement_ == placedCount_ && keptKey_ == key) return kept_;
  kept_.shape = ShapeAt(placed);
  kept_.bounds = kept_.shape.bounds();
  kept_.finite = kept_.shape.finite();
  keptKey_ = key;
  keptPlacement_ = placedCount_;
  return kept_;
}

// Register only stores the pointer and slot, which matters here: the derived part is not built
// yet, so worldShape() cannot be called.
Collider::Collider() {
  if (PhysicsWorld* world = Installed<PhysicsWorld>::get()) world->Register(*this);
}

Collider::~Collider() {
  // A world destroyed first has already set world_ to null.
  if (world_) world_->Unregister(*this);
}

void Collider::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (world_) world_->EnabledChanged(*this);
}

glm::vec4 BoxCollider::ShapeKey() const {
  return glm::vec4(size, 0.0f);
}

WorldShape BoxCollider::ShapeAt(const Placement& p) const {
  return WorldShape::Box(p.center, p.axes, glm::abs(size) * p.scale * 0.5f);
}

glm::vec4 SphereCollider::ShapeKey() const {
  return glm::vec4(radius, 0.0f, 0.0f, 0.0f);
}

WorldShape SphereCollider::ShapeAt(const Placement& p) const {
  const float scale = std::max({p.scale.x, p.scale.y, p.scale.z});
  return WorldShape::Sphere(p.center, std::fabs(radius) * scale);
}

glm::vec4 CapsuleCollider::ShapeKey() const {
  // The shape depends on the clamped direction alone, which a float holds exactly.
  return glm::vec4(radius, height, static_cast<float>(std::clamp(direction, 0, 2)), 0.0f);
}

WorldShape CapsuleCollider::ShapeAt(const Placement& p) const {
  const int axis = std::clamp(direction, 0, 2);
  const int other1 = (axis + 1) % 3, other2 = (axis + 2) % 3;
  const float worldRadius = std::fabs(radius) * std::max(p.scale[other1], p.scale[other2]);
  const float halfHeight = std::max(std::fabs(height) * 0.5f * p.scale[axis], worldRadius);
  const glm::vec3 offset = p.axes[axis] * (halfHeight - worldRadius);
  return WorldShape::Capsule(p.center - offset, p.center + offset, worldRadius);
}

}  // namespace platform

// Authored in templates (gates, blocks, characters).
THRONG_REFLECT(platform::Collider, "platform.Collider", platform::Component) {
  using C = platform::Collider;
  // Goes through the accessors because enabled_ is private.
  type.Property<bool>(
      "enabled", [](const C& c) { return c.enabled(); }, [](C& c, bool v) { c.SetEnabled(v); });
  type.Field("isTrigger", &C::isTrigger).Field("center", &C::center);
  type.Abstract();
}

THRONG_REFLECT(platform::BoxCollider, "platform.BoxCollider", platform::Collider) {
  type.Field("size", &platform::BoxCollider::size);
}

THRONG_REFLECT(platform::SphereCollider, "platform.SphereCollider", platform::Collider) {
  type.Field("radius", &platform::SphereCollider::radius);
}

THRONG_REFLECT(platform::CapsuleCollider, "platform.CapsuleCollider", platform::Collider) {
  type.Field("radius", &platform::CapsuleCollider::radius)
      .Field("height", &platform::CapsuleCollider::height)
      .Field("direction", &platform::CapsuleCollider::direction);
}
