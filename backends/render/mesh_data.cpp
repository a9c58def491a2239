// Shapes built from a few primitives (box, ellipsoid, cylinder, capsule, cone, torus, extruded
// outline), each placed by a matrix. Triangles are turned to face outward by comparing their face
// normal with the vertex normals, so the primitives need not agree on an index order.
#include "backends/render/mesh_data.h"

#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {

constexpr float kPi = glm::pi<float>();

glm::mat4 At(glm::vec3 p) {
  return glm::translate(glm::mat4(1.0f), p);
}
// Scales the shape about its own origin first and moves it afterwards, so `p` is not multiplied by
// `scale`.
glm::mat4 At(glm::vec3 p, glm::vec3 scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}
// glm::rotate multiplies on the right, so the turn happens before whatever `m` already does: a
// shape turns about its own origin and is then moved into place.
glm::mat4 Turned(glm::mat4 m, float degrees, glm::vec3 axis) {
  return glm::rotate(m, glm::radians(degrees), axis);
}

// Collects the vertices, indices and material ranges of one mesh. The shape methods add vertices
// through Vertex, work out indices from the consecutive numbers it returns, and hand them to
// Triangle, which settles the winding. Shapes may overlap freely, since nothing welds or cuts them
// where they meet. Call NextSubMesh between material slots and Finish once at the end.
class Builder {
 public:
  // Ends the current index range; later triangles go to the next material slot.
  void NextSubMesh() {
    Close();
    subStart_ = static_cast<uint32_t>(mesh_.indices.size());
  }

  MeshData Finish(bool doubleSided = false) {
    // The last range is still open here and would be missing from subMeshes without this call. The
    // mesh is then moved out, so a builder makes one mesh and is spent.
    Close();
    mesh_.doubleSided = doubleSided;
    return std::move(mesh_);
  }

  // `size` holds full edge lengths. Every face gets four vertices of its own, 24 in all, because a
  // corner shared by three faces could hold only one normal and the edges would shade as if
  // rounded.
  void Box(const glm::mat4& m, glm::vec3 size) {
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
      for (int i = 0; i < 4; ++i) {
        // The signs walk round the face as (-,-), (+,-), (+,+), (-,+), which lets the two
        // triangles below share the diagonal from corner 0 to corner 2. With size {1.16, 0.08,
        // 0.1} the first corner of the +x face is (0.58, -0.04, -0.05).
        const float su = (i == 1 || i == 2) ? 0.5f : -0.5f;
        const float sv = (i >= 2) ? 0.5f : -0.5f;
        const glm::vec3 p = (f.n * 0.5f + f.u * su + f.v * sv) * size;
        const uint32_t index = Vertex(place.Point(p), place.Normal(f.n));
        if (i == 0) first = index;
      }
      Triangle(first, first + 1, first + 2);
      Triangle(first, first + 2, first + 3);
    }
  }

  // An ellipsoid of these radii (a sphere when they are equal).
  void Ellipsoid(const glm::mat4& m, glm::vec3 radii, int rings = 12, int segments = 18) {
    // The radii go into the matrix, so Rings only deals with a unit sphere and the inverse
    // transpose in Place corrects the normals for unequal radii. A radius of zero would leave the
    // matrix without an inverse.
    Place place(m * glm::scale(glm::mat4(1.0f), radii));
    std::vector<std::pair<float, float>> ringList;  // (polar angle, y offset)
    for (int i = 0; i <= rings; ++i)
      ringList.push_back({kPi * static_cast<float>(i) / rings, 0.0f});
    Rings(place, ringList, segments, 0.0f);
  }

  // A capsule along y: total height `height`, radius `radius`.
  void Capsule(const glm::mat4& m, float radius, float height, int rings = 12, int segments = 16) {
    // Half the length of the straight wall, divided by the radius because the matrix below scales
    // everything by it. Radius 0.5 and height 2 give (1 - 0.5) / 0.5 = 1, so the poles land at (1
    // + 1) * 0.5 = 1 above and below the centre. A height under twice the radius gives 0, which
    // makes a plain sphere.
    const float half = std::max(0.0f, height * 0.5f - radius) / radius;
    Place place(m * glm::scale(glm::mat4(1.0f), glm::vec3(radius)));
    std::vector<std::pair<float, float>> ringList;
    const int halfRings = std::max(1, rings / 2);
    for (int i = 0; i <= halfRings; ++i)
      ringList.push_back({0.5f * kPi * static_cast<float>(i) / halfRings, half});
    // The equator appears a second time here, shifted down instead of up. The strip between the
    // two equal rings is the straight wall; when `half` is 0 it has no area and Triangle drops it.
    for (int i = 0; i <= halfRings; ++i)
      ringList.push_back({0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / halfRings, -half});
    Rings(place, ringList, segments, 0.0f);
  }

  // A cylinder along y from y0 to y1 with caps.
  void Cylinder(const glm::mat4& m, float radius, float y0, float y1, int segments = 20,
                bool caps = true) {
    Place place(m);
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    // Runs to `segments` inclusive, so the last column repeats the first and the index arithmetic
    // below never has to wrap round.
    for (int j = 0; j <= segments; ++j) {
      const float a = 2 * kPi * static_cast<float>(j) / segments;
      const glm::vec3 n(std::cos(a), 0, std::sin(a));
      Vertex(place.Point(glm::vec3(n.x * radius, y0, n.z * radius)), place.Normal(n));
      Vertex(place.Point(glm::vec3(n.x * radius, y1, n.z * radius)), place.Normal(n));
    }
    for (int j = 0; j < segments; ++j) {
      // Columns are stored as bottom, top pairs: a and a + 1 are this column's bottom and top, a +
      // 2 and a + 3 the next one's.
      const uint32_t a = first + 2 * j;
      Triangle(a, a + 2, a + 3);
      Triangle(a, a + 3, a + 1);
    }
    if (!caps) return;
    // The caps repeat the rim positions with normals along y. Reusing the wall's vertices would
    // bend the shading across the sharp edge.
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

  // A cone along y: base of `radius` at y 0 (capped), apex at `height`.
  void Cone(const glm::mat4& m, float radius, float height, int segments = 20) {
    Place place(m);
    // Each side triangle has three vertices of its own, because the normals around the apex all
    // differ and one shared vertex could not hold them. The apex takes the normal of the angle
    // halfway between the two base corners.
    for (int j = 0; j < segments; ++j) {
      const float a0 = 2 * kPi * static_cast<float>(j) / segments;
      const float a1 = 2 * kPi * static_cast<float>(j + 1) / segments;
      const float am = 0.5f * (a0 + a1);
      auto side = [&](float a) {
        // In the plane through the axis the slanted edge runs along (-radius, height), and
        // (height, radius) is perpendicular to it: their dot product is zero. Radius 0.5 and
        // height 1 give about (0.894, 0.447), leaning outward and slightly up.
        return glm::normalize(glm::vec3(std::cos(a) * height, radius, std::sin(a) * height));
      };
      const uint32_t b0 = Vertex(place.Point({std::cos(a0) * radius, 0, std::sin(a0) * radius}),
                                 place.Normal(side(a0)));
      const uint32_t b1 = Vertex(place.Point({std::cos(a1) * radius, 0, std::sin(a1) * radius}),
                                 place.Normal(side(a1)));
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

  // A ring lying in the xz plane.
  void Torus(const glm::mat4& m, float major, float minor, int segments = 32, int sides = 10) {
    // `major` reaches from the axis to the middle of the tube and `minor` is the tube's own
    // radius, so 0.5 and 0.04 give an outer radius of 0.54. The angle u goes round the ring and v
    // round the tube.
    Place place(m);
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      const float u = 2 * kPi * static_cast<float>(i) / segments;
      for (int j = 0; j <= sides; ++j) {
        const float v = 2 * kPi * static_cast<float>(j) / sides;
        const glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
        const glm::vec3 p((major + minor * std::cos(v)) * std::cos(u), minor * std::sin(v),
                          (major + minor * std::cos(v)) * std::sin(u));
        Vertex(place.Point(p), place.Normal(n));
      }
    }
    // Both loops above include their end value, so a row holds sides + 1 vertices, and the closing
    // row and column exist as copies.
    const uint32_t stride = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i)
      for (int j = 0; j < sides; ++j) {
        const uint32_t a = first + i * stride + j;
        Triangle(a, a + stride, a + stride + 1);
        Triangle(a, a + stride + 1, a + 1);
      }
  }

  // A flat outline in the xy plane (star-shaped around `centre`) given thickness along z.
  void Extrude(const glm::mat4& m, const std::vector<glm::vec2>& outline, float depth,
               glm::vec2 centre = {0, 0}) {
    Place place(m);
    const size_t n = outline.size();
    for (int side = 0; side < 2; ++side) {
      const float z = side ? depth * 0.5f : -depth * 0.5f;
      const glm::vec3 normal(0, 0, side ? 1.0f : -1.0f);
      const uint32_t c = Vertex(place.Point({centre, z}), place.Normal(normal));
      for (const glm::vec2& p : outline) Vertex(place.Point({p, z}), place.Normal(normal));
      // Fans out from the centre point, which is why each outline point must be visible from it.
      // The modulo closes the loop from the last point to the first, so the outline must not
      // repeat its first point at the end.
      for (size_t i = 0; i < n; ++i)
        Triangle(c, c + 1 + static_cast<uint32_t>(i), c + 1 + static_cast<uint32_t>((i + 1) % n));
    }
    for (size_t i = 0; i < n; ++i) {
      const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
      const glm::vec2 edge = b - a;
      glm::vec2 out(edge.y, -edge.x);
      // The perpendicular of an edge points outward for one direction of travel and inward for the
      // other. Comparing it with the direction away from `centre` settles the sign, so an outline
      // may run either way. Neighbouring points must differ, as an edge of length zero has no
      // normal.
      if (glm::dot(out, a - centre) < 0) out = -out;
      const glm::vec3 normal = glm::vec3(glm::normalize(out), 0);
      const float h = depth * 0.5f;
      // Each wall has its own four vertices with one flat normal, which keeps the corners of the
      // outline crisp.
      const uint32_t v = Vertex(place.Point({a, -h}), place.Normal(normal));
      Vertex(place.Point({b, -h}), place.Normal(normal));
      Vertex(place.Point({b, h}), place.Normal(normal));
      Vertex(place.Point({a, h}), place.Normal(normal));
      Triangle(v, v + 1, v + 2);
      Triangle(v, v + 2, v + 3);
    }
  }

  // A unit square in the xy plane facing -z.
  void Quad(const glm::mat4& m) {
    Place place(m);
    const glm::vec3 n(0, 0, -1);
    const uint32_t v = Vertex(place.Point({-0.5f, -0.5f, 0}), place.Normal(n));
    Vertex(place.Point({0.5f, -0.5f, 0}), place.Normal(n));
    Vertex(place.Point({0.5f, 0.5f, 0}), place.Normal(n));
    Vertex(place.Point({-0.5f, 0.5f, 0}), place.Normal(n));
    Triangle(v, v + 1, v + 2);
    Triangle(v, v + 2, v + 3);
  }

  void Append(const MeshData& other) {
    const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    mesh_.vertices.insert(mesh_.vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices) mesh_.indices.push_back(base + i);
  }

 private:
  // Maps points by a matrix and normals by its inverse transpose.
  struct Place {
    // The inverse transpose keeps normals perpendicular under uneven scaling, as for the torso,
    // which is flattened to 0.72 along z. It needs an invertible matrix, so no axis may be scaled
    // by zero.
    explicit Place(const glm::mat4& m)
        : matrix(m), normalMatrix(glm::transpose(glm::inverse(glm::mat3(m)))) {}
    glm::vec3 Point(glm::vec3 p) const { return glm::vec3(matrix * glm::vec4(p, 1)); }
    glm::vec3 Normal(glm::vec3 n) const { return glm::normalize(normalMatrix * n); }
    glm::mat4 matrix;
    glm::mat3 normalMatrix;
  };

  // Rings of a sphere-like surface: each entry is a polar angle and a y offset (in unit space).
  void Rings(const Place& place, const std::vector<std::pair<float, float>>& rings, int segments,
             float) {
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (const auto& [phi, offset] : rings)
      for (int j = 0; j <= segments; ++j) {
        const float theta = 2 * kPi * static_cast<float>(j) / segments;
        // The polar angle is measured from +y: 0 is the top pole, pi / 2 the equator and pi the
        // bottom pole. The y offset is added to the position alone, since sliding a ring along the
        // axis does not change its normals.
        const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                          std::sin(phi) * std::sin(theta));
        Vertex(place.Point(n + glm::vec3(0, offset, 0)), place.Normal(n));
      }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (size_t i = 0; i + 1 < rings.size(); ++i)
      for (int j = 0; j < segments; ++j) {
        const uint32_t a = first + static_cast<uint32_t>(i) * stride + j;
        Triangle(a, a + stride, a + stride + 1);
        Triangle(a, a + stride + 1, a + 1);
      }
  }

  // Always appends and never merges equal vertices. The shape methods depend on that when they
  // write first + 1 or centre + 2 + j.
  uint32_t Vertex(glm::vec3 p, glm::vec3 n) {
    mesh_.vertices.push_back({p, n});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }

  // Keeps the triangle unless it is degenerate, and turns it to face along its vertex normals.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex &va = mesh_.vertices[a], &vb = mesh_.vertices[b], &vc = mesh_.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the triangle's area, so this drops areas below about
    // 5e-8. Such triangles arise at the poles of a sphere, where a whole row of vertices falls on
    // one point.
    if (glm::dot(face, face) < 1e-14f) return;
    // Swapping two corners reverses the winding, so a kept triangle runs counter-clockwise when
    // seen from the side its normals point to. This holds for mirroring matrices too, because the
    // normals passed through the same matrix. Both the positions and the normals must therefore be
    // stored before a triangle is added.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  void Close() {
    const uint32_t end = static_cast<uint32_t>(mesh_.indices.size());
    // The first range is recorded even when it holds nothing, so a finished mesh has at least one
    // submesh. Later empty ranges are dropped, which means that calling NextSubMesh twice in a row
    // does not reserve a slot.
    if (end > subStart_ || mesh_.subMeshes.empty())
      mesh_.subMeshes.push_back({subStart_, end - subStart_});
    subStart_ = end;
  }

  MeshData mesh_;
  // Index at which the open range begins; everything from here to the end of mesh_.indices belongs
  // to the next submesh to be recorded.
  uint32_t subStart_ = 0;
};

// Alternates outer tips and inner notches, starting with a tip straight up. Five points give ten
// vertices, 36 degrees apart. The closing point is left out, as Extrude expects.
std::vector<glm::vec2> StarOutline(int points, float outer, float inner, glm::vec2 centre) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / points;
    const float r = (i % 2 == 0) ? outer : inner;
    out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return out;
}

std::vector<glm::vec2> HeartOutline(float size, glm::vec2 centre) {
  std::vector<glm::vec2> out;
  const int steps = 40;
  for (int i = 0; i < steps; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / steps;
    // std::pow accepts the negative sines of the left half because the exponent is a whole number,
    // and the cube keeps their sign.
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The raw curve is 32 units wide and its tip lies at y -17, so dividing by 34 puts the tip
    // half a `size` below `centre`. With size 1 and centre (0, 0.5) it touches y 0.
    out.push_back(centre + glm::vec2(x, y) * (size / 34.0f));
  }
  return out;
}

std::vector<glm::vec2> EllipseOutline(glm::vec2 radii, glm::vec2 centre, int steps = 24) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < steps; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / steps;
    out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radii);
  }
  return out;
}

// Kept low in triangles (about 900 for the figure): crowds draw a thousand of them.
void CharacterPartInto(Builder& b, CharacterPart part) {
  using R = CharacterRig;
  // All parts are placed in the coordinates of the whole figure, with the soles at y 0 and the
  // front toward +z, so they fit together without further transforms.
  switch (part) {
    case CharacterPart::Torso:
      // The capsule is 0.06 longer than the distance from hip to neck, shared between both ends,
      // so that it overlaps the neighbouring parts.
      b.Capsule(At({0, 0.5f * (R::kHipHeight + R::kNeckHeight), 0}, {1, 1, 0.72f}), 0.17f,
                R::kNeckHeight - R::kHipHeight + 0.06f, 8, 12);
      break;
    case CharacterPart::Head:
      // The centre sits 0.9 radii above the neck, which sinks the lowest tenth of a radius below
      // neck height and leaves no gap.
      b.Ellipsoid(At({0, R::kNeckHeight + R::kHeadRadius * 0.9f, 0}), glm::vec3(R::kHeadRadius), 8,
                  12);
      break;
    case CharacterPart::LeftArm:
    case CharacterPart::RightArm: {
      const glm::vec3 joint = CharacterRig::Joint(part);
      // The centre is half an arm's length below the shoulder, so the capsule's top end lies at
      // the joint and the arm swings from there.
      b.Capsule(At(joint - glm::vec3(0, R::kArmLength * 0.5f, 0)), R::kLimbRadius, R::kArmLength, 6,
                8);
      b.Ellipsoid(At(joint - glm::vec3(0, R::kArmLength, 0)), glm::vec3(R::kLimbRadius * 1.2f), 4,
                  6);
      break;
    }
    case CharacterPart::LeftLeg:
    case CharacterPart::RightLeg: {
      const glm::vec3 joint = CharacterRig::Joint(part);
      b.Capsule(At(joint - glm::vec3(0, R::kLegLength * 0.5f, 0)), R::kLimbRadius * 1.1f,
                R::kLegLength, 6, 8);
      // The foot fills y 0 to 0.05 and z -0.05 to 0.11, so it stands on the ground and sticks out
      // further in front than behind.
      b.Box(At({joint.x, 0.025f, 0.03f}), {0.1f, 0.05f, 0.16f});
      break;
    }
    case CharacterPart::Eyes: {
      const float y = R::kNeckHeight + R::kHeadRadius * 1.05f;
      for (float x : {-0.05f, 0.05f})
        b.Ellipsoid(At({x, y, R::kHeadRadius * 0.88f}), glm::vec3(0.026f, 0.034f, 0.02f), 4, 6);
      break;
    }
    case CharacterPart::Count:
      break;
  }
}

using Recipe = std::function<MeshData()>;

// The table is built on the first call and kept for the life of the program; the meshes themselves
// are not, as a recipe runs anew each time it is called. The transparent comparison std::less<>
// lets BuildMesh search with a string_view without making a string.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"Cube",
       [] {
         Builder b;
         b.Box(glm::mat4(1.0f), glm::vec3(1));
         return b.Finish();
       }},
      {"Sphere",
       [] {
         Builder b;
         b.Ellipsoid(glm::mat4(1.0f), glm::vec3(0.5f), 16, 24);
         return b.Finish();
       }},
      {"Cylinder",
       [] {
         Builder b;
         b.Cylinder(glm::mat4(1.0f), 0.5f, -1, 1, 24);
         return b.Finish();
       }},
      {"Capsule",
       [] {
         Builder b;
         b.Capsule(glm::mat4(1.0f), 0.5f, 2, 16, 24);
         return b.Finish();
       }},
      {"Plane",
       [] {
         Builder b;
         b.Quad(Turned(glm::scale(glm::mat4(1.0f), glm::vec3(10)), -90, {1, 0, 0}));
         return b.Finish(true);
       }},
      {"Quad",
       [] {
         Builder b;
         b.Quad(glm::mat4(1.0f));
         return b.Finish(true);
       }},
      {"Confetti",
       [] {
         Builder b;
         b.Quad(glm::scale(glm::mat4(1.0f), {1, 0.6f, 1}));
         return b.Finish(true);
       }},
      {"Cone",
       [] {
         Builder b;
         b.Cone(glm::mat4(1.0f), 0.5f, 1);
         return b.Finish();
       }},
      {"Disc",
       [] {
         Builder b;
         b.Cylinder(glm::mat4(1.0f), 0.5f, 0, 0.02f, 32);
         return b.Finish();
       }},
      {"Ring",
       [] {
         Builder b;
         b.Torus(glm::mat4(1.0f), 0.5f, 0.04f, 40, 8);
         return b.Finish();
       }},
      {"Character",
       [] {
         Builder b;
         // Slot 0 takes the torso and limbs, slot 1 the head and slot 2 the eyes. The head's slot
         // agrees with CharacterRig::MaterialSlot, so keep the two in step when changing this
         // order.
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
      {"Gate",
       [] {
         // Slot 0 the door panel, slot 1 the frame around it.
         Builder b;
         b.Box(At({0, 0.5f, 0}), {1, 1, 0.04f});
         b.NextSubMesh();
         // The posts span 0.5 to 0.58 on either side, meeting the edges of the panel, and rise to
         // 1.08, the top of the crossbar that follows.
         for (float x : {-0.54f, 0.54f}) b.Box(At({x, 0.54f, 0}), {0.08f, 1.08f, 0.1f});
         b.Box(At({0, 1.04f, 0}), {1.16f, 0.08f, 0.1f});
         return b.Finish();
       }},
      {"Balloon",
       [] {
         // Slot 0 the balloon and its knot, slot 1 the string below the origin.
         Builder b;
         b.Ellipsoid(At({0, 0.56f, 0}), {0.4f, 0.5f, 0.4f}, 16, 20);
         // The knot's apex reaches y 0.1, inside the balloon, whose lowest point is at 0.06, so
         // the two join without a gap.
         b.Cone(At({0, 0, 0}), 0.06f, 0.1f, 10);
         b.NextSubMesh();
         b.Cylinder(glm::mat4(1.0f), 0.008f, -0.8f, 0, 6);
         return b.Finish();
       }},
      {"Heart",
       [] {
         Builder b;
         // The fan starts at y 0.55 because the notch between the lobes comes down to about 0.5 +
         // 5 / 34 = 0.65; a centre above the notch would lie outside the heart.
         b.Extrude(glm::mat4(1.0f), HeartOutline(1.0f, {0, 0.5f}), 0.3f, {0, 0.55f});
         return b.Finish();
       }},
      {"Star",
       [] {
         Builder b;
         b.Extrude(glm::mat4(1.0f), StarOutline(5, 0.5f, 0.22f, {0, 0.5f}), 0.2f, {0, 0.5f});
         return b.Finish();
       }},
      {"Hat",
       [] {
         // Slot 0 the hat, slot 1 its band.
         Builder b;
         b.Cylinder(glm::mat4(1.0f), 0.5f, 0, 0.05f, 28);
         b.Cylinder(glm::mat4(1.0f), 0.3f, 0.05f, 0.45f, 24);
         b.NextSubMesh();
         // The band is 0.01 wider than the crown, so it shows in front of it, and needs no caps
         // because the crown fills its inside.
         b.Cylinder(glm::mat4(1.0f), 0.31f, 0.06f, 0.14f, 24, false);
         return b.Finish();
       }},
      {"Megaphone",
       [] {
         // A horn pointing along +z from a handle at the origin.
         Builder b;
         // Turning by -90 degrees points the cone's apex toward -z, so the wide end is at z 0.55
         // and the apex at 0.05, inside the short cylinder that spans z -0.03 to 0.07.
         b.Cone(Turned(At({0, 0, 0.55f}), -90, {1, 0, 0}), 0.24f, 0.5f, 20);
         b.Cylinder(Turned(At({0, 0, 0.02f}), 90, {1, 0, 0}), 0.06f, -0.05f, 0.05f, 12);
         b.Box(At({0, -0.1f, 0.05f}), {0.05f, 0.2f, 0.06f});
         return b.Finish();
       }},
      {"Sign",
       [] {
         // Slot 0 the stick and board, slot 1 the faces on both sides of the board.
         Builder b;
         b.Cylinder(glm::mat4(1.0f), 0.025f, 0, 1.0f, 10);
         b.Box(At({0, 1.2f, 0}), {0.8f, 0.5f, 0.04f});
         b.NextSubMesh();
         // The board's surfaces are at z -0.02 and 0.02. Lifting each face by 0.001 keeps the two
         // from flickering where they would otherwise share a depth.
         b.Quad(At({0, 1.2f, -0.021f}, {0.74f, 0.44f, 1}));
         b.Quad(Turned(At({0, 1.2f, 0.021f}, {0.74f, 0.44f, 1}), 180, {0, 1, 0}));
         return b.Finish();
       }},
      {"Wing",
       [] {
         Builder b;
         // The quarter turn about y lays the outline's x axis along -z and its thickness along x,
         // so the wing reaches from z 0.1 back to z -0.9.
         b.Extrude(Turned(glm::mat4(1.0f), 90, {0, 1, 0}),
                   EllipseOutline({0.5f, 0.2f}, {0.4f, 0.15f}), 0.03f, {0.4f, 0.15f});
         return b.Finish();
       }},
      {"Headphones",
       [] {
         Builder b;
         b.Torus(Turned(glm::mat4(1.0f), 90, {0, 0, 1}), 0.17f, 0.018f, 24, 6);
         for (float x : {-0.17f, 0.17f})
           b.Cylinder(Turned(At({x, 0, 0}), 90, {0, 0, 1}), 0.06f, -0.03f, 0.03f, 14);
         return b.Finish();
       }},
  };
  return recipes;
}

}  // namespace

// The point a part turns about, in the figure's coordinates. Head and eyes return the same point,
// so the same rotation keeps the eyes in place on the face.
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

// Eyes give -1, which is no valid index, so callers must handle it before looking up a material.
// The head falls back to slot 0 when there is only one material.
int CharacterRig::MaterialSlot(CharacterPart part, int materialCount) {
  if (part == CharacterPart::Eyes) return -1;
  if (part == CharacterPart::Head && materialCount > 1) return 1;
  return 0;
}

std::string_view CharacterRig::Name(CharacterPart part) {
  // Indexed by the enum's value, so the names must stay in the order of CharacterPart.
  static constexpr std::string_view names[] = {"Torso",   "Head",     "LeftArm", "RightArm",
                                               "LeftLeg", "RightLeg", "Eyes"};
  const int i = static_cast<int>(part);
  return i >= 0 && i < kCharacterPartCount ? names[i] : std::string_view("?");
}

// Collected once from the recipe table, hence sorted by name: Balloon, Capsule, Character and so
// on. The reference stays valid for the life of the program.
const std::vector<std::string>& BuiltInMeshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : Recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

// Names must match exactly, including case; an unknown one gives nullopt. Each call builds a fresh
// mesh that belongs to the caller, so keep the result if it is needed often.
std::optional<MeshData> BuildMesh(std::string_view name) {
  const auto& recipes = Recipes();
  const auto it = recipes.find(name);
  if (it == recipes.end()) return std::nullopt;
  return it->second();
}

// The vertices stay in the figure's coordinates and are not moved to the joint. To swing a part,
// subtract its Joint, rotate, and add the Joint again.
MeshData BuildCharacterPart(CharacterPart part) {
  Builder b;
  CharacterPartInto(b, part);
  return b.Finish();
}

}  // namespace platform
