// Filled images: the drawn share of the rectangle and where it starts, for every method.
#include "backends/render/image_fill.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using M = Image::FillMethod;

// Whether the fill covers a point (by the triangles' areas).
bool Covers(const std::vector<FillVertex>& t, glm::vec2 p) {
  auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const float d1 = side(t[i].position, t[i + 1].position, p);
    const float d2 = side(t[i + 1].position, t[i + 2].position, p);
    const float d3 = side(t[i + 2].position, t[i].position, p);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

TEST(ImageFill, DrawnShareOfTheRectangle) {
  // At these amounts the share of the area equals the amount (the sweep meets corners or edge
  // middles), so the area checks the sweep's size.
  struct Case {
    M method;
    int origin;
    float amount;
  };
  const Case cases[] = {
      {M::Horizontal, 0, 0.3f}, {M::Horizontal, 1, 0.7f}, {M::Vertical, 0, 0.5f},
      {M::Vertical, 1, 0.25f},  {M::Radial90, 0, 0.5f},   {M::Radial90, 3, 1},
      {M::Radial180, 0, 0.5f},  {M::Radial180, 2, 0.5f},  {M::Radial360, 0, 0.125f},
      {M::Radial360, 1, 0.5f},  {M::Radial360, 3, 0.75f}, {M::Radial360, 2, 1}};
  const Rect rect(10, 20, 40, 80);
  for (const Case& c : cases) {
    for (bool clockwise : {true, false}) {
      const auto t = FillTriangles(rect, c.method, c.origin, clockwise, c.amount);
      EXPECT_NEAR(FillArea(t) * 0.5f / (40 * 80), c.amount, 1e-4f)
          << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
      for (const FillVertex& v : t) {
        EXPECT_GE(v.position.x, 10 - 1e-3f);
        EXPECT_LE(v.position.x, 50 + 1e-3f);
        EXPECT_NEAR(v.position.x, 10 + v.uv.x * 40, 1e-3f);
        EXPECT_NEAR(v.position.y, 20 + v.uv.y * 80, 1e-3f);
      }
    }
  }
}

TEST(ImageFill, NothingOrEverything) {
  const Rect unit(0, 0, 1, 1);
  for (M method : {M::Horizontal, M::Vertical, M::Radial90, M::Radial180, M::Radial360}) {
    EXPECT_TRUE(FillTriangles(unit, method, 0, true, 0).empty());
    EXPECT_TRUE(FillTriangles(unit, method, 0, true, -1).empty());
    EXPECT_TRUE(FillTriangles(unit, method, 0, true, std::nanf("")).empty());
    EXPECT_NEAR(FillArea(FillTriangles(unit, method, 0, true, 5)), 2.0f, 1e-4f);
  }
}

TEST(ImageFill, WhereTheFillStarts) {
  struct Case {
    const char* what;
    M method;
    int origin;
    bool clockwise;
    glm::vec2 inside, outside;
  };
  const Case cases[] = {
      {"from the left", M::Horizontal, 0, true, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {"from the right", M::Horizontal, 1, true, {0.9f, 0.5f}, {0.1f, 0.5f}},
      {"from the top", M::Vertical, 1, true, {0.5f, 0.9f}, {0.5f, 0.1f}},
      // Clockwise from the bottom: through the lower-left first.
      {"360 bottom clockwise", M::Radial360, 0, true, {0.3f, 0.1f}, {0.7f, 0.1f}},
      {"360 bottom counter-clockwise", M::Radial360, 0, false, {0.7f, 0.1f}, {0.3f, 0.1f}},
      {"360 top clockwise", M::Radial360, 2, true, {0.7f, 0.9f}, {0.3f, 0.9f}},
      // From the lower-left corner, clockwise starts along the left edge (pointing up).
      {"90 lower-left clockwise", M::Radial90, 0, true, {0.1f, 0.9f}, {0.9f, 0.1f}},
      {"90 lower-left counter-clockwise", M::Radial90, 0, false, {0.9f, 0.1f}, {0.1f, 0.9f}},
      {"180 bottom clockwise", M::Radial180, 0, true, {0.1f, 0.3f}, {0.9f, 0.3f}},
  };
  const Rect unit(0, 0, 1, 1);
  for (const Case& c : cases) {
    const auto t = FillTriangles(unit, c.method, c.origin, c.clockwise, 0.25f);
    EXPECT_TRUE(Covers(t, c.inside)) << c.what;
    EXPECT_FALSE(Covers(t, c.outside)) << c.what;
  }
}

}  // namespace
}  // namespace platform
