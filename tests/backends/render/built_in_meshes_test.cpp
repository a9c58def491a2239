// Built-in meshes: well-formed index lists, outward-facing triangles, the index ranges that
// material slots colour, and the character's parts around their joints. The game's props are
// checked in tests/game/presentation.
#include "backends/render/built_in_meshes.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "support/mesh_checks.h"

namespace platform {
namespace {

TEST(MeshData, EveryBuiltInMeshIsWellFormed) {
  // With an empty list the loop would check nothing and the test would still pass.
  ASSERT_FALSE(BuiltInMeshNames().empty());
  for (const std::string& name : BuiltInMeshNames()) {
    SCOPED_TRACE(name);
    const std::optional<MeshData> mesh = BuildMesh(name);
    // An assertion rather than an expectation, since the next line dereferences the mesh.
    ASSERT_TRUE(mesh.has_value());
    test_support::ExpectWellFormedMesh(*mesh);
  }
}

TEST(MeshData, UnknownNamesGiveNothing) {
  EXPECT_FALSE(BuildMesh("").has_value());
  EXPECT_FALSE(BuildMesh("cube").has_value());  // names are case-sensitive
  EXPECT_FALSE(BuildMesh("NoSuchMesh").has_value());
  EXPECT_FALSE(BuildMesh("Gate").has_value());  // a game's prop: registered by the game
}

// For shapes that are convex around their centre, every triangle faces away from it.
TEST(MeshData, ClosedShapesFaceOutward) {
  struct Case {
    const char* name;
    glm::vec3 centre;
  };
  // Each centre must lie strictly inside its shape. A point in the plane of a face gives that face
  // a dot product of 0, which the strict comparison rejects.
  const Case cases[] = {{"Cube", {0, 0, 0}},    {"Sphere", {0, 0, 0}},  {"Cylinder", {0, 0, 0}},
                        {"Capsule", {0, 0, 0}}, {"Cone", {0, 0.3f, 0}}, {"Disc", {0, 0.01f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData mesh = *BuildMesh(c.name);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
      const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
      const glm::vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
      // The cross product points to the side from which a, b, d run counter-clockwise. For a = (0,
      // 0, 1), b = (1, 0, 1), d = (0, 1, 1) it is (0, 0, 1), and its dot product with the
      // triangle's middle is 1; swapping b and d gives -1. A triangle without area gives 0 and
      // fails as well.
      const glm::vec3 face = glm::cross(b - a, d - a);
      ASSERT_GT(glm::dot(face, (a + b + d) / 3.0f - c.centre), 0.0f) << "triangle " << i / 3;
    }
  }
}

TEST(MeshData, SizesFollowTheUsualPrimitives) {
  struct Case {
    const char* name;
    glm::vec3 min, max;
  };
  // Round shapes must have vertices at the extremes of each axis, not just on the right radius: a
  // six-sided ring of radius 0.5 with a corner on x reaches only 0.433 on z.
  const Case cases[] = {{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {"Plane", {-5, 0, -5}, {5, 0, 5}},
                        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    const MeshData mesh = *BuildMesh(c.name);
    for (const MeshVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lo[axis], c.min[axis], 1e-3f);
      EXPECT_NEAR(hi[axis], c.max[axis], 1e-3f);
    }
  }
}

TEST(MeshData, OneRangePerMaterialSlot) {
  struct Case {
    const char* name;
    size_t ranges;
  };
  const Case cases[] = {{"Character", 3}, {"Cube", 1}, {"Ring", 1}};
  for (const Case& c : cases) EXPECT_EQ(BuildMesh(c.name)->subMeshes.size(), c.ranges) << c.name;
  EXPECT_TRUE(BuildMesh("Quad")->doubleSided);
  EXPECT_FALSE(BuildMesh("Cube")->doubleSided);
}

TEST(MeshData, CharacterPartsSitAroundTheirJoints) {
  // Limbs hang from their joints; the head sits above the neck; the figure stands on y = 0.
  float lowest = 1e9f, highest = -1e9f;
  // Vertices are compared with the joints directly, so both must be in the figure's own space, not
  // relative to the joint.
  for (int i = 0; i < kCharacterPartCount; ++i) {
    const auto part = static_cast<CharacterPart>(i);
    SCOPED_TRACE(CharacterRig::Name(part));
    const MeshData mesh = BuildCharacterPart(part);
    // A part without triangles could leave the bounds at their starting values and make the checks
    // below meaningless.
    ASSERT_GT(mesh.triangleCount(), 0);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    lowest = std::min(lowest, lo.y);
    highest = std::max(highest, hi.y);
    const glm::vec3 joint = CharacterRig::Joint(part);
    switch (part) {
      case CharacterPart::LeftArm:
      case CharacterPart::RightArm:
      case CharacterPart::LeftLeg:
      case CharacterPart::RightLeg:
        // For a joint at height 0.6, the limb's top must stay below 0.7 and its bottom must reach
        // below 0.35. Sideways, its middle may be at most 0.03 off the joint.
        EXPECT_LT(hi.y, joint.y + 0.1f);
        EXPECT_LT(lo.y, joint.y - 0.25f);
        EXPECT_NEAR(0.5f * (lo.x + hi.x), joint.x, 0.03f);
        break;
      case CharacterPart::Head:
      case CharacterPart::Eyes:
        // The small allowance lets the part dip slightly below its joint.
        EXPECT_GT(lo.y, joint.y - 0.05f);
        break;
      // The remaining parts count only towards the overall height checked after the loop.
      default:
        break;
    }
  }
  // These bounds span all the parts together: the lowest point touches the ground and the figure
  // is about one unit tall.
  EXPECT_NEAR(lowest, 0.0f, 1e-3f);
  EXPECT_GT(highest, 0.95f);
  EXPECT_LT(highest, 1.15f);
}

TEST(MeshData, CharacterSlots) {
  EXPECT_EQ(CharacterRig::MaterialSlot(CharacterPart::Head, 1), 0);
  // The second argument matters for the head: 1 gives slot 0 and 2 gives slot 1.
  EXPECT_EQ(CharacterRig::MaterialSlot(CharacterPart::Head, 2), 1);
  EXPECT_EQ(CharacterRig::MaterialSlot(CharacterPart::Torso, 2), 0);
  // -1 is no valid slot index, so callers must test for it before indexing.
  EXPECT_EQ(CharacterRig::MaterialSlot(CharacterPart::Eyes, 2), -1);
}

}  // namespace
}  // namespace platform
