// A mesh as plain data: vertex and index lists with one index range per material slot. Made by the
// renderer's built-in shapes and by layers that register meshes of their own
// (presentation_registry.h); the renderer uploads it to the GPU. No GL here.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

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

}  // namespace platform
