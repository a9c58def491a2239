/*
 * Turns vertex and index lists into GL buffers, caches them by name or character part, and draws
 * them instanced. `Get` and `Part` upload through `Upload` on first request and return raw
 * pointers, while the library keeps ownership. `DrawInstanced` then points the per-instance
 * attributes at the caller's buffer just before the draw, so one vertex array serves many instance
 * buffers.
 */
#include "backends/render/mesh_library.h"

#include <cstdint>

#include "platform/presentation/presentation_registry.h"

namespace platform {

namespace {

// Attribute locations shared with the mesh shader.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6, kColor2 = 7, kParams = 8;

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

// Deletes only the GL objects; the struct still holds the old names, so callers drop it straight
// after.
void MeshLibrary::Release(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vertexBuffer);
  glDeleteBuffers(1, &m.indexBuffer);
}

MeshLibrary::~MeshLibrary() {
  for (auto& [name, entry] : meshes_) Release(*entry.mesh);
  for (auto& part : parts_)
    if (part) Release(*part);
}

std::unique_ptr<GpuMesh> MeshLibrary::Upload(std::string name, const MeshData& data) {
  auto mesh = std::make_unique<GpuMesh>();
  mesh->name = std::move(name);
  mesh->subMeshes = data.subMeshes;
  mesh->doubleSided = data.doubleSided;
  glGenVertexArrays(1, &mesh->vao);
  glBindVertexArray(mesh->vao);
  glGenBuffers(1, &mesh->vertexBuffer);
  // glVertexAttribPointer records the buffer bound at the time of the call, so position and normal
  // keep reading this one whatever is bound later.
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        Offset(offsetof(MeshVertex, normal)));
  // A mat4 attribute takes four locations, one per column (2 to 5 here). Divisor 1 advances them
  // once per instance instead of once per vertex. Their pointers wait for `DrawInstanced`, which
  // knows the instance buffer.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModel + i);
    glVertexAttribDivisor(kModel + i, 1);
  }
  for (GLuint a : {kColor, kColor2, kParams}) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glGenBuffers(1, &mesh->indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers its index buffer, so the array is unbound while that buffer is
  // still attached.
  glBindVertexArray(0);
  return mesh;
}

const GpuMesh* MeshLibrary::Get(std::string_view name) {
  auto it = meshes_.find(name);
  // Revision 0 marks a built-in mesh, which needs no registry check.
  if (it != meshes_.end() && it->second.revision == 0) return it->second.mesh.get();
  const RegisteredMesh* registered = FindRegisteredMesh(name);
  // A changed or withdrawn registration frees the old copy, so pointers from earlier `Get` calls
  // for this name dangle from here on.
  if (it != meshes_.end()) {
    if (registered && registered->revision == it->second.revision) return it->second.mesh.get();
    Release(*it->second.mesh);
    meshes_.erase(it);
  }
  Entry entry;
  // A built-in name wins over a registered one.
  if (std::optional<MeshData> data = BuildMesh(name)) {
    entry.mesh = Upload(std::string(name), *data);
  } else if (registered) {
    entry.mesh = Upload(std::string(name), registered->data);
    entry.revision = registered->revision;
  } else {
    return nullptr;
  }
  const GpuMesh* raw = entry.mesh.get();
  meshes_.emplace(std::string(name), std::move(entry));
  return raw;
}

const GpuMesh* MeshLibrary::Part(CharacterPart part) {
  auto& slot = parts_[static_cast<int>(part)];
  if (!slot)
    slot = Upload("Character." + std::string(CharacterRig::Name(part)), BuildCharacterPart(part));
  return slot.get();
}

void MeshLibrary::DrawInstanced(const GpuMesh& mesh, size_t subMesh, GLuint instanceBuffer,
                                size_t byteOffset, int count) {
  // A slot the mesh lacks or an empty batch draws nothing.
  if (subMesh >= mesh.subMeshes.size() || count <= 0) return;
  const SubMesh& range = mesh.subMeshes[subMesh];
  if (range.indexCount == 0) return;
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  // Columns lie 16 bytes apart: with `byteOffset` 0, column 2 starts at byte 32.
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(
        kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
        Offset(byteOffset + offsetof(InstanceData, model) + i * sizeof(glm::vec4)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(byteOffset + offsetof(InstanceData, color)));
  glVertexAttribPointer(kColor2, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(byteOffset + offsetof(InstanceData, color2)));
  glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(byteOffset + offsetof(InstanceData, params)));
  // The offset is in bytes, not indices: `firstIndex` 36 becomes 144.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                          Offset(range.firstIndex * sizeof(uint32_t)), count);
}

}  // namespace platform
