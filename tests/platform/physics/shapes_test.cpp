// Overlap of collider shapes placed in the world by their transforms (a table of cases with
// rotation and scale), and every pair of kinds checked against an independent measure: the
// distance that alternating projections between the two convex shapes converge to.
#include "platform/physics/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// One collider as plain data. Make reads just the fields that belong to the kind, so a box ignores
// radius and a sphere ignores size. The helpers below fill kind, position and euler by position in
// braces, so those three must stay first and in this order.
struct ShapeSetup {
  ShapeKind kind;
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};  // degrees
  glm::vec3 scale{1.0f};
  glm::vec3 size{1.0f};  // box
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule
  // Index of the axis the capsule lies along: 0 is x, 1 is y, 2 is z.
  int direction = 1;     // capsule
  // Scale of a parent object that Make puts above the shape. It also stretches the shape's local
  // position: x = 0.5 under a scale of 2 lands at x = 1.
  glm::vec3 parentScale{1.0f};
};

ShapeSetup Box(glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f), glm::vec3 euler = {}) {
  ShapeSetup s{ShapeKind::Box, pos, euler};
  s.size = size;
  return s;
}
ShapeSetup Sphere(glm::vec3 pos, float radius = 0.5f) {
  ShapeSetup s{ShapeKind::Sphere, pos};
  s.radius = radius;
  return s;
}
ShapeSetup Capsule(glm::vec3 pos, int direction = 1, float height = 2.0f, glm::vec3 euler = {}) {
  ShapeSetup s{ShapeKind::Capsule, pos, euler};
  s.direction = direction;
  s.height = height;
  return s;
}
// Takes the setup by value and returns the changed copy, so modifiers can wrap any of the helpers
// above inside a table row.
ShapeSetup Scaled(ShapeSetup s, glm::vec3 scale) {
  s.scale = scale;
  return s;
}
ShapeSetup UnderParent(ShapeSetup s, glm::vec3 parentScale) {
  s.parentScale = parentScale;
  return s;
}

// Builds a parent that carries only a scale and a child that carries the collider. The returned
// pointer refers to a component of an object created in the engine, so it must not be used after
// the engine is gone.
Collider* Make(Engine& engine, const ShapeSetup& setup) {
  SceneObject* parent = engine.CreateObject("parent");
  parent->transform().SetLocalScale(setup.parentScale);
  SceneObject* o = engine.CreateObject("shape");
  // The local position, rotation and scale are all set after the parenting, so whatever the call
  // does to them is overwritten and the setup's values count as relative to the parent.
  o->transform().SetParent(&parent->transform(), false);
  o->transform().SetLocalPosition(setup.position);
  o->transform().SetLocalEulerAngles(setup.euler);
  o->transform().SetLocalScale(setup.scale);
  switch (setup.kind) {
    case ShapeKind::Box: {
      auto* c = o->AddComponent<BoxCollider>();
      c->size = setup.size;
      return c;
    }
    case ShapeKind::Sphere: {
      auto* c = o->AddComponent<SphereCollider>();
      c->radius = setup.radius;
      return c;
    }
    case ShapeKind::Capsule: {
      auto* c = o->AddComponent<CapsuleCollider>();
      c->radius = setup.radius;
      c->height = setup.height;
      c->direction = setup.direction;
      return c;
    }
  }
  return nullptr;
}

struct OverlapCase {
  const char* name;
  ShapeSetup first;
  ShapeSetup second;
  bool overlaps;
};

TEST(ShapeOverlapTest, CollidersPlacedByTheirTransforms) {
  // Most distances lie about 0.1 either side of contact. At (1.4, 1.4) the sphere is 0.4 * 1.414 =
  // 0.566 from the box's edge, more than its radius, though its bounds reach in to 0.9. At (1.3,
  // 1.3) the distance is 0.424 and it touches. The capsule scaled by 2 along y has height 4 and
  // ends at y = 2, so a sphere of 0.5 at 2.4 still overlaps.
  const OverlapCase cases[] = {
      // Sphere (radius 0.5) against a box of size 2 at the origin.
      {"sphere near a face", Sphere({1.4f, 0, 0}), Box({}, glm::vec3(2)), true},
      {"sphere off a face", Sphere({1.6f, 0, 0}), Box({}, glm::vec3(2)), false},
      {"sphere near an edge", Sphere({1.3f, 1.3f, 0}), Box({}, glm::vec3(2)), true},
      {"sphere off an edge (inside the box's bounds)", Sphere({1.4f, 1.4f, 0}),
       Box({}, glm::vec3(2)), false},
      {"sphere inside a box", Sphere({0.2f, 0, 0}, 0.1f), Box({}, glm::vec3(2)), true},
      {"box turned 45 degrees reaches the sphere", Sphere({1.8f, 0, 0}),
       Box({}, glm::vec3(2), {0, 45, 0}), true},
      {"box turned 45 degrees, sphere beyond its edge", Sphere({2.0f, 0, 0}),
       Box({}, glm::vec3(2), {0, 45, 0}), false},
      {"box stretched along x", Sphere({1.9f, 0, 0}), Scaled(Box({}, glm::vec3(2)), {3, 1, 1}),
       true},
      {"sphere radius scaled by the largest scale component",
       Scaled(Sphere({1.9f, 0, 0}), {1, 2, 1}), Box({}, glm::vec3(2)), true},
      {"sphere under a scaled parent", UnderParent(Sphere({0.95f, 0, 0}), glm::vec3(2)),
       Box({}, glm::vec3(2)), true},
      // The parent's scale moves the box to x = 1 and doubles its width: it spans -1 to 3.
      {"box placed and sized through the parent's scale", Sphere({2.9f, 0, 0}, 0.1f),
       UnderParent(Box({0.5f, 0, 0}, glm::vec3(2)), {2, 1, 1}), true},
      // Capsule (radius 0.5, height 2: segment of half length 0.5) against a sphere of 0.5.
      {"sphere above the capsule's cap", Capsule({}), Sphere({0, 1.9f, 0}), false},
      {"sphere touching into the cap", Capsule({}), Sphere({0, 1.4f, 0}), true},
      {"sphere beside the capsule's side", Capsule({}), Sphere({0.9f, 0, 0}), true},
      {"sphere off the capsule's side", Capsule({}), Sphere({1.1f, 0, 0}), false},
      {"capsule along x reaches the sphere", Capsule({}, 0), Sphere({1.4f, 0, 0}), true},
      {"capsule along x, sphere above", Capsule({}, 0), Sphere({0, 1.1f, 0}), false},
      {"capsule along y turned onto x", Capsule({}, 1, 2.0f, {0, 0, 90}), Sphere({1.4f, 0, 0}),
       true},
      {"capsule shorter than its diameter is a sphere", Capsule({}, 1, 0.5f), Sphere({0, 1.1f, 0}),
       false},
      {"short capsule, sphere within reach", Capsule({}, 1, 0.5f), Sphere({0, 0.9f, 0}), true},
      {"capsule stretched along its axis", Scaled(Capsule({}), {1, 2, 1}), Sphere({0, 2.4f, 0}),
       true},
      {"capsule radius scaled by the cross axes", Scaled(Capsule({}), {3, 1, 1}),
       Sphere({1.9f, 0, 0}), true},
      // Unit boxes.
      {"boxes with a gap", Box({}), Box({1.1f, 0, 0}), false},
      {"box turned about y closes the gap", Box({}), Box({1.1f, 0, 0}, glm::vec3(1), {0, 45, 0}),
       true},
      {"box turned about z closes the gap", Box({}), Box({1.1f, 0, 0}, glm::vec3(1), {0, 0, 45}),
       true},
      {"diagonal boxes, unturned, corners overlap", Box({}), Box({0.9f, 0.9f, 0}), true},
      {"diagonal box turned 45 degrees: bounds overlap, faces apart", Box({}),
       Box({0.9f, 0.9f, 0}, glm::vec3(1), {0, 0, 45}), false},
      // Ridges along z and along y meet at x = 1.414; between there and 1.914 no face separates.
      {"ridge against ridge, separated only by their cross product",
       Box({}, glm::vec3(1), {0, 0, 45}), Box({1.5f, 0, 0}, glm::vec3(1), {0, 45, 0}), false},
      {"ridge against ridge, crossing", Box({}, glm::vec3(1), {0, 0, 45}),
       Box({1.35f, 0, 0}, glm::vec3(1), {0, 45, 0}), true},
      {"box inside a box", Box({}, glm::vec3(4)),
       Box({0.3f, 0.2f, 0.1f}, glm::vec3(1), {10, 20, 30}), true},
      // Capsule against box and capsule.
      {"capsule lying across a box's top", Box({}, glm::vec3(2)), Capsule({0, 1.4f, 0}, 0), true},
      {"capsule above a box", Box({}, glm::vec3(2)), Capsule({0, 1.6f, 0}, 0), false},
      {"capsule end reaching a box edge diagonally", Box({}, glm::vec3(2)),
       Capsule({1.7f, 1.7f, 0}, 0, 2.0f, {0, 0, 45}), true},
      {"capsule end short of a box edge", Box({}, glm::vec3(2)),
       Capsule({1.8f, 1.8f, 0}, 0, 2.0f, {0, 0, 45}), false},
      {"capsule side along a box edge", Box({}, glm::vec3(2)), Capsule({1.3f, 1.3f, 0}, 2), true},
      {"capsule side off a box edge", Box({}, glm::vec3(2)), Capsule({1.4f, 1.4f, 0}, 2), false},
      // A segment across the corner region: nearest to the edge at its middle, not at an end or
      // where it crosses a face plane.
      {"capsule passing a box edge diagonally", Box({}, glm::vec3(2)),
       Capsule({1.3f, 1.3f, 0}, 1, 2.98f, {0, 0, 45}), true},
      {"capsule passing a box edge diagonally, further out", Box({}, glm::vec3(2)),
       Capsule({1.45f, 1.45f, 0}, 1, 2.98f, {0, 0, 45}), false},
      {"crossed capsules", Capsule({}, 0), Capsule({0, 0, 0.5f}, 2), true},
      {"parallel capsules apart", Capsule({}), Capsule({1.1f, 0, 0}), false},
      {"capsules end to end", Capsule({}), Capsule({0, 1.9f, 0}), true},
  };
  Log::SetEcho(false);
  // All cases share one engine and nothing is destroyed between them. Leftover colliders do no
  // harm, because Overlaps is given just the two shapes of the current case.
  Engine engine;
  for (const OverlapCase& c : cases) {
    Collider* a = Make(engine, c.first);
    Collider* b = Make(engine, c.second);
    // EXPECT and not ASSERT: every row gets reported, and the function always reaches the line
    // that turns the echo back on.
    EXPECT_EQ(Overlaps(a->worldShape(), b->worldShape()), c.overlaps) << c.name;
    // The answer must not depend on the order of the arguments, which matters wherever a pair of
    // different kinds is handled one way round.
    EXPECT_EQ(Overlaps(b->worldShape(), a->worldShape()), c.overlaps) << c.name << " (swapped)";
  }
  Log::SetEcho(true);
}

TEST(ShapeOverlapTest, BoundsEncloseTurnedShapes) {
  // A frame turned 45 degrees about z. With half extents of 1 the box reaches 0.707 + 0.707 =
  // 1.414 along x and y, and still 1 along z, which gives the expected 1 - 1.414, 2 + 1.414 and 3
  // + 1.
  const glm::vec3 axes[3] = {
      glm::normalize(glm::vec3(1, 1, 0)), glm::normalize(glm::vec3(-1, 1, 0)), {0, 0, 1}};
  const Bounds box = WorldShape::Box({1, 2, 3}, axes, {1, 1, 1}).bounds();
  EXPECT_NEAR(box.min.x, 1 - std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(box.max.y, 2 + std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(box.max.z, 4, 1e-5f);
  const Bounds capsule = WorldShape::Capsule({0, 0, 0}, {2, -1, 0}, 0.5f).bounds();
  // Exact comparison is fine here: the bounds are the two end points widened by 0.5, and all these
  // numbers are exact in binary.
  EXPECT_EQ(capsule.min, glm::vec3(-0.5f, -1.5f, -0.5f));
  EXPECT_EQ(capsule.max, glm::vec3(2.5f, 0.5f, 0.5f));
}

// --- Independent check ---

// The point of the shape nearest to p.
glm::vec3 Project(const WorldShape& s, const glm::vec3& p) {
  switch (s.kind) {
    case ShapeKind::Box: {
      glm::vec3 q = s.center;
      for (int i = 0; i < 3; ++i) {
        // The coordinate of p along one box axis. This needs unit axes at right angles to each
        // other; only then can each coordinate be clamped on its own. With a half extent of 1, a
        // coordinate of 2.5 becomes 1 and one of 0.3 stays, so a point inside comes back unchanged
        // but for rounding.
        const float t = glm::dot(p - s.center, s.axes[i]);
        q += s.axes[i] * std::clamp(t, -s.halfExtents[i], s.halfExtents[i]);
      }
      return q;
    }
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
      // A sphere and a capsule are both a core widened by the radius. The core is the centre for a
      // sphere, and for a capsule the point of its segment nearest to p.
      glm::vec3 core = s.center;
      if (s.kind == ShapeKind::Capsule) {
        const glm::vec3 d = s.b - s.a;
        const float len2 = glm::dot(d, d);
        // The guard keeps a capsule of zero length from dividing by zero; it then acts as a sphere
        // at a. Otherwise t is the place along the segment: for a = (0, 0, 0), b = (2, 0, 0) and p
        // = (3, 1, 0) it is 6 / 4 = 1.5, clamped to 1, which gives b.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - s.a, d) / len2, 0.0f, 1.0f) : 0.0f;
        core = s.a + d * t;
      }
      const glm::vec3 off = p - core;
      const float len = glm::length(off);
      // A point within the radius is its own projection. That branch also takes len = 0, so the
      // division is reached only with a positive length. With radius 0.5 and len 2, the offset is
      // cut to a quarter.
      return len <= s.radius ? p : core + off * (s.radius / len);
    }
  }
  return p;
}

// Alternating projections between two convex sets converge to a nearest pair of points.
std::pair<glm::vec3, glm::vec3> NearestPair(const WorldShape& a, const WorldShape& b) {
  glm::vec3 p = a.center;
  glm::vec3 q = b.center;
  // A fixed number of rounds with no test for convergence. After each round p lies in a and q in
  // b, up to rounding, so their distance can overstate the true gap but not understate it. Judge
  // therefore does not take the pair as proof by itself.
  for (int i = 0; i < 300; ++i) {
    q = Project(b, p);
    p = Project(a, q);
  }
  return {p, q};
}

// The largest value of dot(n, x) over the shape.
float Support(const WorldShape& s, const glm::vec3& n) {
  switch (s.kind) {
    case ShapeKind::Box: {
      float h = glm::dot(n, s.center);
      // Each axis adds its full reach towards n, whichever way it points, hence the absolute
      // value. With half extents of 1 and n midway between two axes this gives 0.707 + 0.707 =
      // 1.414 beyond the centre.
      for (int i = 0; i < 3; ++i) h += s.halfExtents[i] * std::fabs(glm::dot(n, s.axes[i]));
      return h;
    }
    case ShapeKind::Sphere:
      return glm::dot(n, s.center) + s.radius;
    case ShapeKind::Capsule:
      // One of the two ends is always the furthest point of a segment. Adding the plain radius is
      // right only when n has unit length.
      return std::max(glm::dot(n, s.a), glm::dot(n, s.b)) + s.radius;
  }
  return 0;
}

// Moves the surface inwards by the given amount; a capsule keeps its segment and loses radius
// only. Sizes stop at zero, and past that point the full margin is no longer kept. The random
// shapes stay clear of this, with a smallest size of 0.03 against a margin of 0.002.
WorldShape Shrunk(WorldShape s, float by) {
  s.halfExtents = glm::max(s.halfExtents - glm::vec3(by), glm::vec3(0.0f));
  s.radius = std::max(s.radius - by, 0.0f);
  return s;
}

enum class Verdict { Overlapping, Separated, Unsure };

// Independent of the code under test, and only sure with a certificate: a point inside both
// shapes (the midpoint of a nearest pair of the shapes shrunk by a margin, when that pair nearly
// meets), or a plane with both shapes a margin apart on its two sides.
Verdict Judge(const WorldShape& a, const WorldShape& b) {
  constexpr float kMargin = 2e-3f;
  const auto [ps, qs] = NearestPair(Shrunk(a, kMargin), Shrunk(b, kMargin));
  // The midpoint is less than half the margin from either shrunk shape, and each full shape
  // extends a whole margin beyond its shrunk one, so the midpoint lies inside both.
  if (glm::length(ps - qs) < kMargin) return Verdict::Overlapping;
  const auto [p, q] = NearestPair(a, b);
  const glm::vec3 d = q - p;
  // Normalizing a zero vector would give NaN. When the points coincide there is no direction to
  // try, and the pair stays unsure.
  if (glm::length(d) > 0) {
    const glm::vec3 n = glm::normalize(d);
    // The lowest value of b along n minus the highest value of a. For spheres of radius 0.5 at x =
    // 0 and x = 2 this is 1.5 - 0.5 = 1. A positive gap along any direction proves separation, so
    // the verdict holds even if the projections had not fully converged.
    if (-Support(b, -n) - Support(a, n) > kMargin) return Verdict::Separated;
  }
  return Verdict::Unsure;
}

WorldShape RandomShape(std::mt19937& random, ShapeKind kind) {
  std::uniform_real_distribution<float> pos(-1.5f, 1.5f), ext(0.05f, 1.0f), angle(-3.2f, 3.2f);
  // Adding 2 keeps the z component at 0.5 or more, so the axis can never be too short to
  // normalize.
  const glm::quat q = glm::angleAxis(
      angle(random), glm::normalize(glm::vec3(pos(random), pos(random), pos(random) + 2)));
  const glm::mat3 m = glm::mat3_cast(q);
  const glm::vec3 c(pos(random), pos(random), pos(random));
  switch (kind) {
    case ShapeKind::Box: {
      // The columns of a rotation matrix are unit vectors at right angles, as Project and Support
      // need.
      const glm::vec3 axes[3] = {m[0], m[1], m[2]};
      return WorldShape::Box(c, axes, {ext(random), ext(random), ext(random)});
    }
    case ShapeKind::Sphere:
      return WorldShape::Sphere(c, ext(random));
    case ShapeKind::Capsule: {
      // Half of the segment, 0.1 to 2 long, along the turned y axis; the radius is 0.03 to 0.6.
      const glm::vec3 half = m[1] * (ext(random) * 2.0f);
      return WorldShape::Capsule(c - half, c + half, ext(random) * 0.6f);
    }
  }
  return {};
}

TEST(ShapeOverlapTest, EveryPairOfKindsAgreesWithAnIndependentJudgement) {
  // The names below are looked up with the same index, so both arrays must keep the same order.
  const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule};
  const char* const names[] = {"box", "sphere", "capsule"};
  // A fixed seed makes a reported case number lead to the same shapes on the next run. Adding or
  // removing a draw in RandomShape changes every shape after it.
  std::mt19937 random(20240501u);
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) {
      int checked = 0, overlapping = 0;
      for (int n = 0; n < 400; ++n) {
        const WorldShape a = RandomShape(random, kinds[i]);
        const WorldShape b = RandomShape(random, kinds[j]);
        const Verdict verdict = Judge(a, b);
        if (verdict == Verdict::Unsure) continue;  // touching, or nearly
        ++checked;
        const bool expected = verdict == Verdict::Overlapping;
        overlapping += expected;
        // ASSERT ends the whole test at the first disagreement, so later pairs of kinds are not
        // tried until this one agrees.
        ASSERT_EQ(Overlaps(a, b), expected) << names[i] << "-" << names[j] << " case " << n;
        ASSERT_EQ(Overlaps(b, a), expected) << names[j] << "-" << names[i] << " case " << n;
      }
      // Both outcomes must be well represented for the comparison to mean something.
      EXPECT_GT(checked, 360) << names[i] << "-" << names[j];
      // With 400 pairs judged, between 51 and 349 must overlap. Changing the ranges in RandomShape
      // can push a pair of kinds out of these limits without any fault in Overlaps.
      EXPECT_GT(overlapping, checked / 8) << names[i] << "-" << names[j];
      EXPECT_LT(overlapping, checked - checked / 8) << names[i] << "-" << names[j];
    }
}

// Segments whose two ends coincide have no direction and a squared length of zero, so a plain
// division by that length would give NaN or infinity. Two such points at (0, 0, 0) and (1, 1, 0)
// must give 1 + 1 = 2.
TEST(ShapeOverlapTest, SegmentDistancesIncludingDegenerateSegments) {
  struct Case {
    glm::vec3 p0, p1, q0, q1;
    float expected;  // squared distance
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, 1, 1}, 1.0f},  // skew, interior points
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1.0f},        // collinear, end to end
      {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, 4.0f},        // parallel
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, 2.0f},        // two points
      {{0, 0, 0}, {0, 0, 0}, {-1, 1, 0}, {1, 1, 0}, 1.0f},       // point and segment
      {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0.0f},      // crossing
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SegmentSegmentDistanceSquared(c.p0, c.p1, c.q0, c.q1), c.expected, 1e-6f);
    EXPECT_NEAR(SegmentSegmentDistanceSquared(c.q0, c.q1, c.p0, c.p1), c.expected, 1e-6f);
  }
}

}  // namespace
}  // namespace platform
