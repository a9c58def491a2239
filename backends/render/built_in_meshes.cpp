// The renderer's own shapes, each a short recipe of MeshBuilder primitives.
#include "backends/render/built_in_meshes.h"

#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/presentation/mesh_builder.h"

namespace platform {

namespace {

// Kept low in triangles (about 900 for the figure): crowds draw a thousand of them.
void CharacterPartInto(MeshBuilder& b, CharacterPart part) {
  using R = CharacterRig;
  // Each part is shaped where it stands in the rest pose, not around the origin, so the whole
  // figure needs no matrices and a pose can turn a part about its joint.
  switch (part) {
    case CharacterPart::Torso:
      // Centred between hips and neck at 0.59 and 0.44 tall, so it spans 0.37 to 0.81 and overlaps
      // both joints by 0.03, hiding gaps when parts turn. The z scale flattens it from front to
      // back.
      b.Capsule(MeshAt({0, 0.5f * (R::kHipHeight + R::kNeckHeight), 0}, {1, 1, 0.72f}), 0.17f,
                R::kNeckHeight - R::kHipHeight + 0.06f, 8, 12);
      break;
    case CharacterPart::Head:
      // The centre is at 0.906, so the head's lowest point is 0.766, slightly below the neck joint
      // at 0.78.
      b.Ellipsoid(MeshAt({0, R::kNeckHeight + R::kHeadRadius * 0.9f, 0}), glm::vec3(R::kHeadRadius),
                  8, 12);
      break;
    case CharacterPart::LeftArm:
    case CharacterPart::RightArm: {
      const glm::vec3 joint = CharacterRig::Joint(part);
      // The limb hangs from its joint, so its centre is half a length lower: from the shoulder at
      // 0.72 the arm reaches down to 0.42, where the hand is placed.
      b.Capsule(MeshAt(joint - glm::vec3(0, R::kArmLength * 0.5f, 0)), R::kLimbRadius,
                R::kArmLength, 6, 8);
      b.Ellipsoid(MeshAt(joint - glm::vec3(0, R::kArmLength, 0)), glm::vec3(R::kLimbRadius * 1.2f),
                  4, 6);
      break;
    }
    case CharacterPart::LeftLeg:
    case CharacterPart::RightLeg: {
      const glm::vec3 joint = CharacterRig::Joint(part);
      b.Capsule(MeshAt(joint - glm::vec3(0, R::kLegLength * 0.5f, 0)), R::kLimbRadius * 1.1f,
                R::kLegLength, 6, 8);
      // The foot is 0.05 high and centred at 0.025, so its sole is at height 0. It is shifted
      // forward, from z -0.05 to 0.11, because the figure faces +z.
      b.Box(MeshAt({joint.x, 0.025f, 0.03f}), {0.1f, 0.05f, 0.16f});
      break;
    }
    case CharacterPart::Eyes: {
      // The eyes are set near the front of the head and reach z 0.143, just past the head's radius
      // of 0.14, so they stay visible.
      const float y = R::kNeckHeight + R::kHeadRadius * 1.05f;
      for (float x : {-0.05f, 0.05f})
        b.Ellipsoid(MeshAt({x, y, R::kHeadRadius * 0.88f}), glm::vec3(0.026f, 0.034f, 0.02f), 4, 6);
      break;
    }
    case CharacterPart::Count:
      break;
  }
}

using Recipe = std::function<MeshData()>;

// Built on the first call and then shared. It stores recipes, not finished meshes, and std::less<>
// allows a lookup by string_view without making a string.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"Cube",
       [] {
         MeshBuilder b;
         b.Box(glm::mat4(1.0f), glm::vec3(1));
         return b.Finish();
       }},
      {"Sphere",
       [] {
         MeshBuilder b;
         b.Ellipsoid(glm::mat4(1.0f), glm::vec3(0.5f), 16, 24);
         return b.Finish();
       }},
      {"Cylinder",
       [] {
         MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.5f, -1, 1, 24);
         return b.Finish();
       }},
      {"Capsule",
       [] {
         MeshBuilder b;
         b.Capsule(glm::mat4(1.0f), 0.5f, 2, 16, 24);
         return b.Finish();
       }},
      {"Plane",
       [] {
         MeshBuilder b;
         // The upright unit quad is scaled to 10 by 10 and given a quarter turn about x to lie on
         // the ground.
         b.Quad(MeshTurned(glm::scale(glm::mat4(1.0f), glm::vec3(10)), -90, {1, 0, 0}));
         return b.Finish(true);
       }},
      {"Quad",
       [] {
         MeshBuilder b;
         b.Quad(glm::mat4(1.0f));
         return b.Finish(true);
       }},
      {"Confetti",
       [] {
         MeshBuilder b;
         b.Quad(glm::scale(glm::mat4(1.0f), {1, 0.6f, 1}));
         return b.Finish(true);
       }},
      {"Cone",
       [] {
         MeshBuilder b;
         b.Cone(glm::mat4(1.0f), 0.5f, 1);
         return b.Finish();
       }},
      {"Disc",
       [] {
         MeshBuilder b;
         // Starts at height 0 rather than around it, so the disc stands on the origin.
         b.Cylinder(glm::mat4(1.0f), 0.5f, 0, 0.02f, 32);
         return b.Finish();
       }},
      {"Ring",
       [] {
         MeshBuilder b;
         b.Torus(glm::mat4(1.0f), 0.5f, 0.04f, 40, 8);
         return b.Finish();
       }},
      {"Character",
       [] {
         // Three submeshes in a fixed order: body, head, eyes. The first two match slots 0 and 1
         // of MaterialSlot, so the order must not change alone.
         MeshBuilder b;
         for (CharacterPart part :
              {CharacterPart::Torso, CharacterPart::LeftArm, CharacterPart::RightArm,
               CharacterPart::LeftLeg, CharacterPart::RightLeg})
           CharacterPartInto(b, part);
         b.NextSubMesh();
         CharacterPartInto(b, CharacterPart::Head);
         b.NextSubMesh();
         CharacterPartInto(b, CharacterPart::Eyes);
         return b.Finish();
       }},
  };
  return recipes;
}

}  // namespace

// Left is -x and right is +x. The eyes share the head's joint, and Count falls through to the
// origin.
glm::vec3 CharacterRig::Joint(CharacterPart part) {
  switch (part) {
    case CharacterPart::Torso:
      return {0, kHipHeight, 0};
    case CharacterPart::Head:
    case CharacterPart::Eyes:
      return {0, kNeckHeight, 0};
    case CharacterPart::LeftArm:
      return {-kShoulderHalfWidth, kShoulderHeight, 0};
    case CharacterPart::RightArm:
      return {kShoulderHalfWidth, kShoulderHeight, 0};
    case CharacterPart::LeftLeg:
      return {-kHipHalfWidth, kHipHeight, 0};
    case CharacterPart::RightLeg:
      return {kHipHalfWidth, kHipHeight, 0};
    case CharacterPart::Count:
      break;
  }
  return {0, 0, 0};
}

// The eyes get -1, meaning no slot of the renderer. With one material the head uses slot 0 like
// the body; with two it uses slot 1.
int CharacterRig::MaterialSlot(CharacterPart part, int materialCount) {
  if (part == CharacterPart::Eyes) return -1;
  if (part == CharacterPart::Head && materialCount > 1) return 1;
  return 0;
}

// The names must stay in the order of the enum, as its value is the index. Count and values out of
// range give "?".
std::string_view CharacterRig::Name(CharacterPart part) {
  static constexpr std::string_view names[] = {"Torso",   "Head",     "LeftArm", "RightArm",
                                               "LeftLeg", "RightLeg", "Eyes"};
  const int i = static_cast<int>(part);
  return i >= 0 && i < kCharacterPartCount ? names[i] : std::string_view("?");
}

const std::vector<std::string>& BuiltInMeshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    // The map is sorted by key, so the names come out alphabetically, beginning with "Capsule".
    for (const auto& [name, recipe] : Recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

// The match is exact, so "cube" finds nothing. Each successful call builds a new mesh, which a
// caller may want to keep.
std::optional<MeshData> BuildMesh(std::string_view name) {
  const auto& recipes = Recipes();
  const auto it = recipes.find(name);
  if (it == recipes.end()) return std::nullopt;
  return it->second();
}

// The vertices keep their rest position in the character's space, which is what the matrices from
// CharacterPoses::PartMatrices expect.
MeshData BuildCharacterPart(CharacterPart part) {
  MeshBuilder b;
  CharacterPartInto(b, part);
  return b.Finish();
}

}  // namespace platform
