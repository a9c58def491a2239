// A check for any mesh made in code (the renderer's built-in ones, a game's props): well-formed
// index lists, unit normals, finite positions, and index ranges that follow one another and cover
// every index once. Call inside a SCOPED_TRACE naming the mesh.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/presentation/mesh_data.h"

namespace test_support {

inline void ExpectWellFormedMesh(const platform::MeshData& mesh) {
  ASSERT_FALSE(mesh.vertices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_GT(mesh.triangleCount(), 0);
  for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
  for (const platform::MeshVertex& v : mesh.vertices) {
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z));
  }
  uint32_t next = 0;
  for (const platform::SubMesh& s : mesh.subMeshes) {
    EXPECT_EQ(s.firstIndex, next);
    EXPECT_GT(s.indexCount, 0u);
    EXPECT_EQ(s.indexCount % 3, 0u);
    next = s.firstIndex + s.indexCount;
  }
  EXPECT_EQ(next, mesh.indices.size());
}

}  // namespace test_support
