// The primitives: each writes its vertices through a Place (the matrix for points, its inverse
// transpose for normals) and its triangles through Triangle, which turns them outward.
#include "platform/presentation/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {
constexpr float kPi = glm::pi<float>();
}  // namespace

glm::mat4 MeshAt(glm::vec3 p) {
  return glm::translate(glm::mat4(1.0f), p);
}
// Scales first, then moves, so the offset itself is not scaled: with p (1, 0, 0) and scale 2, the
// point (1, 0, 0) lands at (3, 0, 0).
glm::mat4 MeshAt(glm::vec3 p, glm::vec3 scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}
// The rotation is multiplied on the right, so it acts on points before m does: a shape placed by
// MeshAt turns about its own origin and is then moved.
glm::mat4 MeshTurned(glm::mat4 m, float degrees, glm::vec3 axis) {
  return glm::rotate(m, glm::radians(degrees), axis);
}

// Corners alternate between outer and inner radius, starting at 90 degrees. Five points give ten
// corners 36 degrees apart: outer at 90, inner at 126, outer at 162.
std::vector<glm::vec2> StarOutline(int points, float outer, float inner, glm::vec2 centre) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / points;
    const float r = (i % 2 == 0) ? outer : inner;
    out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return out;
}

// Samples a parametric curve whose x runs from -16 to 16, so the scaling by size / 34 makes it
// slightly narrower than size. With size 34 the notch (t = 0) lies 5 above centre and the tip (t =
// pi) 17 below.
std::vector<glm::vec2> HeartOutline(float size, glm::vec2 centre) {
  std::vector<glm::vec2> out;
  const int steps = 40;
  for (int i = 0; i < steps; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / steps;
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    out.push_back(centre + glm::vec2(x, y) * (size / 34.0f));
  }
  return out;
}

// As in the other outlines, the first point is not repeated at the end; Extrude joins the last
// point back to the first.
std::vector<glm::vec2> EllipseOutline(glm::vec2 radii, glm::vec2 centre, int steps) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < steps; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / steps;
    out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radii);
  }
  return out;
}

// The inverse transpose keeps normals perpendicular when the scale is uneven: under scale (2, 1,
// 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, still at right angles to the
// stretched surface. The matrix must be invertible, so no axis may be scaled to zero.
struct MeshBuilder::Place {
  explicit Place(const glm::mat4& m)
      : matrix(m), normalMatrix(glm::transpose(glm::inverse(glm::mat3(m)))) {}
  glm::vec3 Point(glm::vec3 p) const { return glm::vec3(matrix * glm::vec4(p, 1)); }
  glm::vec3 Normal(glm::vec3 n) const { return glm::normalize(normalMatrix * n); }
  glm::mat4 matrix;
  glm::mat3 normalMatrix;
};

void MeshBuilder::NextSubMesh() {
  Close();
  subStart_ = static_cast<uint32_t>(mesh_.indices.size());
}

MeshData MeshBuilder::Finish(bool doubleSided) {
  Close();
  mesh_.doubleSided = doubleSided;
  MeshData out = std::move(mesh_);
  // A moved-from mesh has no guaranteed contents, so it is replaced. subStart_ must go back to 0
  // with it, or the next mesh's first range would begin at the old end.
  mesh_ = MeshData{};
  subStart_ = 0;
  return out;
}

// Each face gets four vertices of its own, 24 in all, because corners shared between faces would
// need one normal for three directions.
void MeshBuilder::Box(const glm::mat4& m, glm::vec3 size) {
  struct Face {
    glm::vec3 n, u, v;
  };
  static const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  Place place(m);
  for (const Face& f : faces) {
    uint32_t first = 0;
    // The corners go round the face: (-, -), (+, -), (+, +), (-, +). That lets the two triangles
    // below share the diagonal from first to first + 2.
    for (int i = 0; i < 4; ++i) {
      const float su = (i == 1 || i == 2) ? 0.5f : -0.5f;
      const float sv = (i >= 2) ? 0.5f : -0.5f;
      // Size (2, 4, 6) puts the +x face at x = 1, with y at -2 and 2 and z at -3 and 3.
      const glm::vec3 p = (f.n * 0.5f + f.u * su + f.v * sv) * size;
      const uint32_t index = Vertex(place.Point(p), place.Normal(f.n));
      if (i == 0) first = index;
    }
    Triangle(first, first + 1, first + 2);
    Triangle(first, first + 2, first + 3);
  }
}

void MeshBuilder::Ellipsoid(const glm::mat4& m, glm::vec3 radii, int rings, int segments) {
  Place place(m * glm::scale(glm::mat4(1.0f), radii));
  std::vector<std::pair<float, float>> ringList;  // (polar angle, y offset)
  for (int i = 0; i <= rings; ++i) ringList.push_back({kPi * static_cast<float>(i) / rings, 0.0f});
  Rings(place, ringList, segments);
}

void MeshBuilder::Capsule(const glm::mat4& m, float radius, float height, int rings, int segments) {
  // Half the straight section, measured in radii because Place scales everything by radius, which
  // must not be 0. Radius 0.5 and height 2 give 1, so the top pole is at (1 + 1) * 0.5 = 1. A
  // height below twice the radius gives 0, and the shape becomes a sphere.
  const float half = std::max(0.0f, height * 0.5f - radius) / radius;
  Place place(m * glm::scale(glm::mat4(1.0f), glm::vec3(radius)));
  std::vector<std::pair<float, float>> ringList;
  const int halfRings = std::max(1, rings / 2);
  for (int i = 0; i <= halfRings; ++i)
    ringList.push_back({0.5f * kPi * static_cast<float>(i) / halfRings, half});
  // The equator ring is listed a second time at -half; the strip between the two equators is the
  // straight side. When half is 0 that strip has no area and Triangle drops it.
  for (int i = 0; i <= halfRings; ++i)
    ringList.push_back({0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / halfRings, -half});
  Rings(place, ringList, segments);
}

void MeshBuilder::Cylinder(const glm::mat4& m, float radius, float y0, float y1, int segments,
                           bool caps) {
  Place place(m);
  const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  // The column at angle 0 is repeated at the end, giving segments + 1 columns, so the index loop
  // needs no wrap-around. Even offsets from first are at y0, odd ones at y1.
  for (int j = 0; j <= segments; ++j) {
    const float a = 2 * kPi * static_cast<float>(j) / segments;
    const glm::vec3 n(std::cos(a), 0, std::sin(a));
    Vertex(place.Point(glm::vec3(n.x * radius, y0, n.z * radius)), place.Normal(n));
    Vertex(place.Point(glm::vec3(n.x * radius, y1, n.z * radius)), place.Normal(n));
  }
  for (int j = 0; j < segments; ++j) {
    const uint32_t a = first + 2 * j;
    Triangle(a, a + 2, a + 3);
    Triangle(a, a + 3, a + 1);
  }
  if (!caps) return;
  // The caps don't reuse the side's vertices: their normals point along y, which keeps the rim a
  // hard edge.
  for (int side = 0; side < 2; ++side) {
    const float y = side ? y1 : y0;
    const glm::vec3 n(0, side ? 1.0f : -1.0f, 0);
    const uint32_t centre = Vertex(place.Point({0, y, 0}), place.Normal(n));
    for (int j = 0; j <= segments; ++j) {
      const float a = 2 * kPi * static_cast<float>(j) / segments;
      Vertex(place.Point({std::cos(a) * radius, y, std::sin(a) * radius}), place.Normal(n));
    }
    for (int j = 0; j < segments; ++j) Triangle(centre, centre + 1 + j, centre + 2 + j);
  }
}

void MeshBuilder::Cone(const glm::mat4& m, float radius, float height, int segments) {
  Place place(m);
  for (int j = 0; j < segments; ++j) {
    const float a0 = 2 * kPi * static_cast<float>(j) / segments;
    const float a1 = 2 * kPi * static_cast<float>(j + 1) / segments;
    const float am = 0.5f * (a0 + a1);
    // Perpendicular to the slanted side, not just pointing away from the axis: radius 3 and height
    // 4 give 0.8 outwards and 0.6 up.
    auto side = [&](float a) {
      return glm::normalize(glm::vec3(std::cos(a) * height, radius, std::sin(a) * height));
    };
    const uint32_t b0 = Vertex(place.Point({std::cos(a0) * radius, 0, std::sin(a0) * radius}),
                               place.Normal(side(a0)));
    const uint32_t b1 = Vertex(place.Point({std::cos(a1) * radius, 0, std::sin(a1) * radius}),
                               place.Normal(side(a1)));
    // Each segment has its own apex vertex, with the normal of the segment's middle angle, as a
    // single shared tip could hold only one direction.
    const uint32_t apex = Vertex(place.Point({0, height, 0}), place.Normal(side(am)));
    Triangle(b0, b1, apex);
  }
  const glm::vec3 down(0, -1, 0);
  const uint32_t centre = Vertex(place.Point({0, 0, 0}), place.Normal(down));
  for (int j = 0; j <= segments; ++j) {
    const float a = 2 * kPi * static_cast<float>(j) / segments;
    Vertex(place.Point({std::cos(a) * radius, 0, std::sin(a) * radius}), place.Normal(down));
  }
  for (int j = 0; j < segments; ++j) Triangle(centre, centre + 1 + j, centre + 2 + j);
}

void MeshBuilder::Torus(const glm::mat4& m, float major, float minor, int segments, int sides) {
  Place place(m);
  const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float u = 2 * kPi * static_cast<float>(i) / segments;
    for (int j = 0; j <= sides; ++j) {
      const float v = 2 * kPi * static_cast<float>(j) / sides;
      // u goes round the ring and v round the tube. The normal points away from the tube's centre
      // line, so on the inner side it faces the hole.
      const glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
      const glm::vec3 p((major + minor * std::cos(v)) * std::cos(u), minor * std::sin(v),
                        (major + minor * std::cos(v)) * std::sin(u));
      Vertex(place.Point(p), place.Normal(n));
    }
  }
  // One tube section takes sides + 1 vertices, its first point being repeated; a + stride is the
  // same tube point on the next section.
  const uint32_t stride = static_cast<uint32_t>(sides + 1);
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      const uint32_t a = first + i * stride + j;
      Triangle(a, a + stride, a + stride + 1);
      Triangle(a, a + stride + 1, a + 1);
    }
}

// Builds two flat faces as fans around centre, then one wall per outline edge. The fans cover the
// shape correctly only if every outline point can be reached from centre in a straight line inside
// it. An empty outline adds two vertices and no triangles.
void MeshBuilder::Extrude(const glm::mat4& m, const std::vector<glm::vec2>& outline, float depth,
                          glm::vec2 centre) {
  Place place(m);
  const size_t n = outline.size();
  for (int side = 0; side < 2; ++side) {
    const float z = side ? depth * 0.5f : -depth * 0.5f;
    const glm::vec3 normal(0, 0, side ? 1.0f : -1.0f);
    const uint32_t c = Vertex(place.Point({centre, z}), place.Normal(normal));
    for (const glm::vec2& p : outline) Vertex(place.Point({p, z}), place.Normal(normal));
    for (size_t i = 0; i < n; ++i)
      Triangle(c, c + 1 + static_cast<uint32_t>(i), c + 1 + static_cast<uint32_t>((i + 1) % n));
  }
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    const glm::vec2 edge = b - a;
    glm::vec2 out(edge.y, -edge.x);
    // Either perpendicular of the edge may come out first, depending on which way round the
    // outline runs; the one pointing away from centre is kept, so both directions work.
    if (glm::dot(out, a - centre) < 0) out = -out;
    const glm::vec3 normal = glm::vec3(glm::normalize(out), 0);
    const float h = depth * 0.5f;
    const uint32_t v = Vertex(place.Point({a, -h}), place.Normal(normal));
    Vertex(place.Point({b, -h}), place.Normal(normal));
    Vertex(place.Point({b, h}), place.Normal(normal));
    Vertex(place.Point({a, h}), place.Normal(normal));
    Triangle(v, v + 1, v + 2);
    Triangle(v, v + 2, v + 3);
  }
}

void MeshBuilder::Quad(const glm::mat4& m) {
  Place place(m);
  const glm::vec3 n(0, 0, -1);
  const uint32_t v = Vertex(place.Point({-0.5f, -0.5f, 0}), place.Normal(n));
  Vertex(place.Point({0.5f, -0.5f, 0}), place.Normal(n));
  Vertex(place.Point({0.5f, 0.5f, 0}), place.Normal(n));
  Vertex(place.Point({-0.5f, 0.5f, 0}), place.Normal(n));
  // These corners run counter-clockwise seen from +z while the normal is -z, so Triangle swaps the
  // last two indices of both triangles.
  Triangle(v, v + 1, v + 2);
  Triangle(v, v + 2, v + 3);
}

void MeshBuilder::Rings(const Place& place, const std::vector<std::pair<float, float>>& rings,
                        int segments) {
  const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  for (const auto& [phi, offset] : rings)
    for (int j = 0; j <= segments; ++j) {
      const float theta = 2 * kPi * static_cast<float>(j) / segments;
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta));
      // The offset moves the point but not the normal, so a capsule's shifted halves keep the
      // shading of a sphere.
      Vertex(place.Point(n + glm::vec3(0, offset, 0)), place.Normal(n));
    }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  // Written as i + 1 < size because size - 1 would wrap round on an empty list. At a pole all
  // points of the ring coincide, so one triangle of each pair there has no area and is dropped.
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      const uint32_t a = first + static_cast<uint32_t>(i) * stride + j;
      Triangle(a, a + stride, a + stride + 1);
      Triangle(a, a + stride + 1, a + 1);
    }
}

uint32_t MeshBuilder::Vertex(glm::vec3 p, glm::vec3 n) {
  mesh_.vertices.push_back({p, n});
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

// Works on placed positions, so a mirroring matrix is corrected too. All three vertices must
// already have been added, since their positions and normals are read here.
void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  const MeshVertex &va = mesh_.vertices[a], &vb = mesh_.vertices[b], &vc = mesh_.vertices[c];
  const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  // The cross product's length is twice the area, so this squared limit drops triangles below
  // about 5e-8 square units, whose facing would be unreliable.
  if (glm::dot(face, face) < 1e-14f) return;
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// A box followed by NextSubMesh and a quad gives the ranges (0, 36) and (36, 6). An empty range is
// recorded only when it would be the first, so even a mesh without triangles has one; later empty
// ranges take no slot.
void MeshBuilder::Close() {
  const uint32_t end = static_cast<uint32_t>(mesh_.indices.size());
  if (end > subStart_ || mesh_.subMeshes.empty())
    mesh_.subMeshes.push_back({subStart_, end - subStart_});
  subStart_ = end;
}

}  // namespace platform
