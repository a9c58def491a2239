#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The box's frame: coordinates of a world point along the box's axes, relative to its center.
glm::vec3 ToBoxFrame(const WorldShape& box, const glm::vec3& p) {
  const glm::vec3 d = p - box.center;
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

// Squared distance from a point (in the box frame) to the box [-e, e].
float PointBoxDistanceSquared(const glm::vec3& p, const glm::vec3& e) {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float outside = std::max(std::fabs(p[i]) - e[i], 0.0f);
    sum += outside * outside;
  }
  return sum;
}

// Squared distance from the segment p0 + t (p1 - p0), t in [0, 1], to the box [-e, e], both in the
// box frame. Per axis the squared distance outside the slab is a convex piecewise quadratic of t,
// broken where the segment crosses a face plane; within each piece the sum is one quadratic whose
// minimum is found in closed form, so the result is exact (no iteration).
float SegmentBoxDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& e) {
  const glm::vec3 d = p1 - p0;
  float breaks[8];
  int count = 0;
  breaks[count++] = 0.0f;
  breaks[count++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (const float plane : {-e[i], e[i]}) {
      const float t = (plane - p0[i]) / d[i];
      if (t > 0.0f && t < 1.0f) breaks[count++] = t;
    }
  }
  std::sort(breaks, breaks + count);

  auto at = [&](float t) { return PointBoxDistanceSquared(p0 + d * t, e); };
  float best = at(0.0f);
  for (int k = 0; k + 1 < count; ++k) {
    const float t0 = breaks[k], t1 = breaks[k + 1];
    best = std::min(best, at(t1));
    if (t1 <= t0) continue;
    const glm::vec3 mid = p0 + d * (0.5f * (t0 + t1));
    // Sum of (p0[i] - bound + t d[i])^2 over the axes that lie outside their slab on this piece.
    float qa = 0.0f, qb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      float bound;
      if (mid[i] > e[i])
        bound = e[i];
      else if (mid[i] < -e[i])
        bound = -e[i];
      else
        continue;
      const float offset = p0[i] - bound;
      qa += d[i] * d[i];
      qb += 2.0f * d[i] * offset;
    }
    if (qa > 0.0f) best = std::min(best, at(std::clamp(-qb / (2.0f * qa), t0, t1)));
  }
  return best;
}

// Separating-axis test of two oriented boxes: the three face axes of each and the nine cross
// products of edge directions. A small term keeps near-parallel edges from producing a false
// separating axis out of rounding noise.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  constexpr float kEpsilon = 1e-6f;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
    }
  const glm::vec3 t = ToBoxFrame(a, b.center);
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;

  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(dist) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

bool BoxSphere(const WorldShape& box, const WorldShape& sphere) {
  return PointBoxDistanceSquared(ToBoxFrame(box, sphere.center), box.halfExtents) <=
         sphere.radius * sphere.radius;
}

bool BoxCapsule(const WorldShape& box, const WorldShape& capsule) {
  return SegmentBoxDistanceSquared(ToBoxFrame(box, capsule.a), ToBoxFrame(box, capsule.b),
                                   box.halfExtents) <= capsule.radius * capsule.radius;
}

}  // namespace

WorldShape WorldShape::Box(const glm::vec3& center, const glm::vec3 (&axes)[3],
                           const glm::vec3& halfExtents) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
  s.halfExtents = glm::abs(halfExtents);
  return s;
}

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = std::fabs(radius);
  return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = std::fabs(radius);
  return s;
}

Bounds WorldShape::bounds() const {
  switch (kind) {
    case ShapeKind::Box: {
      glm::vec3 extent(0.0f);
      for (int i = 0; i < 3; ++i) extent += glm::abs(axes[i]) * halfExtents[i];
      return {center - extent, center + extent};
    }
    case ShapeKind::Sphere:
      return {center - glm::vec3(radius), center + glm::vec3(radius)};
    case ShapeKind::Capsule:
      return {glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius)};
  }
  return {};
}

bool WorldShape::finite() const {
  return Finite(center) && Finite(axes[0]) && Finite(axes[1]) && Finite(axes[2]) &&
         Finite(halfExtents) && Finite(a) && Finite(b) && std::isfinite(radius);
}

float SegmentPointDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q) {
  const glm::vec3 d = p1 - p0;
  const float len2 = glm::dot(d, d);
  float t = len2 > 0.0f ? glm::dot(q - p0, d) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const glm::vec3 diff = q - (p0 + d * t);
  return glm::dot(diff, diff);
}

// Closest points of two segments (the classic clamped solution of the 2x2 system), with the
// degenerate cases of one or both segments being a point.
float SegmentSegmentDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                    const glm::vec3& q1) {
  constexpr float kTiny = 1e-12f;
  const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s, t;
  if (a <= kTiny && e <= kTiny) {
    s = t = 0.0f;
  } else if (a <= kTiny) {
    s = 0.0f;
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      t = 0.0f;
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
  return glm::dot(diff, diff);
}

bool Overlaps(const WorldShape& first, const WorldShape& second) {
  // Order the pair so that only the lower-right half of the kind table needs code.
  const WorldShape* x = &first;
  const WorldShape* y = &second;
  if (static_cast<int>(x->kind) > static_cast<int>(y->kind)) std::swap(x, y);
  const float radii = x->radius + y->radius;
  switch (x->kind) {
    case ShapeKind::Box:
      switch (y->kind) {
        case ShapeKind::Box:
          return BoxBox(*x, *y);
        case ShapeKind::Sphere:
          return BoxSphere(*x, *y);
        case ShapeKind::Capsule:
          return BoxCapsule(*x, *y);
      }
      break;
    case ShapeKind::Sphere:
      if (y->kind == ShapeKind::Sphere) {
        const glm::vec3 d = x->center - y->center;
        return glm::dot(d, d) <= radii * radii;
      }
      return SegmentPointDistanceSquared(y->a, y->b, x->center) <= radii * radii;
    case ShapeKind::Capsule:
      return SegmentSegmentDistanceSquared(x->a, x->b, y->a, y->b) <= radii * radii;
  }
  return false;
}

}  // namespace platform
