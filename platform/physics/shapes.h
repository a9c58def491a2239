// World-space trigger shapes (oriented box, sphere, capsule), their bounding boxes and the exact
// overlap test between any two of them. Plain values; colliders build them from their transform.
#pragma once

#include <glm/glm.hpp>

namespace platform {

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  // Touching boxes intersect.
  bool Intersects(const Bounds& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
  }
};

enum class ShapeKind { Box, Sphere, Capsule };

// One shape in world space. Box: center, unit axes and half extents along them. Sphere: center and
// radius. Capsule: the segment from `a` to `b` swept by `radius`.
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 center{0.0f};
  glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 halfExtents{0.0f};
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0.0f;

  static WorldShape Box(const glm::vec3& center, const glm::vec3 (&axes)[3],
                        const glm::vec3& halfExtents);
  static WorldShape Sphere(const glm::vec3& center, float radius);
  static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);

  Bounds bounds() const;
  // False when any coordinate or size is NaN or infinite; such shapes take part in nothing.
  bool finite() const;
};

// True when the two shapes share at least one point (touching counts). Exact up to float rounding
// for every pair of kinds.
bool Overlaps(const WorldShape& first, const WorldShape& second);

// Squared distance between the segment p0-p1 and the point q.
float SegmentPointDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q);
// Squared distance between the segments p0-p1 and q0-q1.
float SegmentSegmentDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                    const glm::vec3& q1);

}  // namespace platform
