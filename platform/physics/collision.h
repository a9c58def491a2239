// A collision between two colliders as physics reports it: the other collider and the points
// where the two touch. Plain data, filled by whoever detects the contact and read by value.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"
#include "platform/scene/object.h"

namespace platform {

struct ContactPoint {
  glm::vec3 point{0.0f};    // where the two shapes touch, in world space
  glm::vec3 normal{0.0f};   // unit normal there, pointing from the other collider to this one
  float separation = 0.0f;  // distance between the shapes there; negative when they overlap
};

struct Collision {
  Handle<Collider> collider;  // the other collider; empty once it is destroyed
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace platform
