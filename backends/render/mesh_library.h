// GPU copies of the meshes renderers name (the built-in ones, then those registered in
// platform/presentation/presentation_registry.h), made on first use, and instanced drawing: every
// mesh is drawn with per-instance data (matrix, colours, shading), so all the copies of one mesh in
// a frame cost one draw call per index range. Owned by the renderer; needs its GL context current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "backends/render/built_in_meshes.h"
#include "backends/render/gles.h"

namespace platform {

// One instance as the mesh shader reads it.
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 color2{1.0f};  // the second colour of striped materials
  // x: shading (0 lit, 1 unlit, 2 striped), y: stripes per unit of height.
  glm::vec4 params{0.0f};
};

struct GpuMesh {
  std::string name;
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  std::vector<SubMesh> subMeshes;
  bool doubleSided = false;
};

class MeshLibrary {
 public:
  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // The mesh of this name, uploaded on first use (a registered mesh again when its registration
  // changes); null for a name neither built in nor registered.
  const GpuMesh* Get(std::string_view name);
  const GpuMesh* Part(CharacterPart part);

  // Draws `count` instances of one index range, reading instance data from `instanceBuffer` at
  // `byteOffset`. The mesh shader must be in use.
  void DrawInstanced(const GpuMesh& mesh, size_t subMesh, GLuint instanceBuffer, size_t byteOffset,
                     int count);

 private:
  std::unique_ptr<GpuMesh> Upload(std::string name, const MeshData& data);

  struct Entry {
    std::unique_ptr<GpuMesh> mesh;
    uint64_t revision = 0;  // of the registered mesh it was made from; 0 for a built-in one
  };
  void Release(GpuMesh& mesh);

  std::map<std::string, Entry, std::less<>> meshes_;
  std::unique_ptr<GpuMesh> parts_[kCharacterPartCount];
};

}  // namespace platform
