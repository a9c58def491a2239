// Shapes built from a few primitives (box, ellipsoid, capsule, cylinder, cone, torus, extruded
// outline, quad), each placed by a matrix, into one MeshData. Used for the renderer's built-in
// meshes and for the props a game registers. Triangles are turned to face outward by comparing
// their face normal with the vertex normals, so the primitives need not agree on an index order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/presentation/mesh_data.h"

namespace platform {

// --- Placing a primitive ---
glm::mat4 MeshAt(glm::vec3 position);
glm::mat4 MeshAt(glm::vec3 position, glm::vec3 scale);
// `m` turned by `degrees` about `axis` (in m's own space).
glm::mat4 MeshTurned(glm::mat4 m, float degrees, glm::vec3 axis);

// --- Flat outlines for Extrude ---
// A star of `points` tips between radii `outer` and `inner`, the first tip straight up.
std::vector<glm::vec2> StarOutline(int points, float outer, float inner, glm::vec2 centre);
// A heart about `size` across.
std::vector<glm::vec2> HeartOutline(float size, glm::vec2 centre);
std::vector<glm::vec2> EllipseOutline(glm::vec2 radii, glm::vec2 centre, int steps = 24);

class MeshBuilder {
 public:
  // Ends the current index range; later triangles go to the next material slot.
  void NextSubMesh();
  // The mesh built so far; the builder is empty afterwards.
  MeshData Finish(bool doubleSided = false);

  // A box of `size` centred on the origin.
  void Box(const glm::mat4& m, glm::vec3 size);
  // An ellipsoid of these radii (a sphere when they are equal).
  void Ellipsoid(const glm::mat4& m, glm::vec3 radii, int rings = 12, int segments = 18);
  // A capsule along y: total height `height`, radius `radius`.
  void Capsule(const glm::mat4& m, float radius, float height, int rings = 12, int segments = 16);
  // A cylinder along y from y0 to y1, with caps unless told otherwise.
  void Cylinder(const glm::mat4& m, float radius, float y0, float y1, int segments = 20,
                bool caps = true);
  // A cone along y: base of `radius` at y 0 (capped), apex at `height`.
  void Cone(const glm::mat4& m, float radius, float height, int segments = 20);
  // A ring lying in the xz plane.
  void Torus(const glm::mat4& m, float major, float minor, int segments = 32, int sides = 10);
  // A flat outline in the xy plane (star-shaped around `centre`) given thickness along z.
  void Extrude(const glm::mat4& m, const std::vector<glm::vec2>& outline, float depth,
               glm::vec2 centre = {0, 0});
  // A unit square in the xy plane facing -z.
  void Quad(const glm::mat4& m);

 private:
  struct Place;
  // Rings of a sphere-like surface: each entry is a polar angle and a y offset (in unit space).
  void Rings(const Place& place, const std::vector<std::pair<float, float>>& rings, int segments);
  uint32_t Vertex(glm::vec3 p, glm::vec3 n);
  // Keeps the triangle unless it is degenerate, and turns it to face along its vertex normals.
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  void Close();

  MeshData mesh_;
  uint32_t subStart_ = 0;
};

}  // namespace platform
