// Built-in meshes made in code: the shapes renderers name (Renderer::mesh), as vertex and index
// lists with one index range per material slot. Pure data, no GL; MeshLibrary holds the GPU copies.
//
// Sizes follow the usual primitives: "Cube" 1 on a side, "Sphere" 1 across, "Cylinder" and
// "Capsule" 2 tall and 1 across, "Plane" 10 by 10 on the ground facing up, "Quad" 1 by 1 facing
// -z, all centred on the origin. Props ("Gate", "Balloon", "Sign" ...) stand on the origin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "backends/render/character_rig.h"

namespace platform {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0, 1, 0};
};

// The indices drawn with one material slot.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  std::vector<SubMesh> subMeshes;
  bool doubleSided = false;  // drawn without back-face culling (flat shapes)

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// Every name BuildMesh knows, in a fixed order.
const std::vector<std::string>& BuiltInMeshNames();
// The mesh called `name`, or nothing for a name it does not know. "Character" gives the whole
// figure in its rest pose; the renderer draws it part by part (BuildCharacterPart) to pose it.
std::optional<MeshData> BuildMesh(std::string_view name);
// One part of the character, shaped around its joint in the character's space.
MeshData BuildCharacterPart(CharacterPart part);

}  // namespace platform
