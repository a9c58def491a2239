// Radial fills are built in the unit square and mapped onto the rectangle: a fan from the centre
// through points on the square's border at evenly spaced angles, plus every corner the sweep
// passes, so the straight edges of the square are kept exactly.
#include "backends/render/image_fill.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform {

namespace {

// Where a ray from `centre` (inside or on the unit square) at `angle` leaves the square. From a
// centre on an edge, a ray along that edge (give or take rounding) runs to the next corner.
glm::vec2 BorderPoint(glm::vec2 centre, float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e9f;
  auto consider = [&](float candidate) {
    if (candidate > 1e-4f) t = std::min(t, candidate);
  };
  if (d.x > 1e-7f) consider((1 - centre.x) / d.x);
  if (d.x < -1e-7f) consider(-centre.x / d.x);
  if (d.y > 1e-7f) consider((1 - centre.y) / d.y);
  if (d.y < -1e-7f) consider(-centre.y / d.y);
  if (t > 1e8f) return centre;
  return glm::clamp(centre + d * t, glm::vec2(0), glm::vec2(1));
}

void Emit(std::vector<FillVertex>& out, const Rect& r, glm::vec2 uv) {
  out.push_back({{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv});
}

void Strip(std::vector<FillVertex>& out, const Rect& r, glm::vec2 lo, glm::vec2 hi) {
  const glm::vec2 a = lo, b{hi.x, lo.y}, c = hi, d{lo.x, hi.y};
  for (glm::vec2 p : {a, b, c, a, c, d}) Emit(out, r, p);
}

}  // namespace

std::vector<FillVertex> FillTriangles(const Rect& rect, Image::FillMethod method, int origin,
                                      bool clockwise, float amount) {
  std::vector<FillVertex> out;
  if (!(amount > 0)) return out;
  amount = std::min(amount, 1.0f);
  using M = Image::FillMethod;
  if (method == M::Horizontal) {
    if (origin == 1)
      Strip(out, rect, {1 - amount, 0}, {1, 1});
    else
      Strip(out, rect, {0, 0}, {amount, 1});
    return out;
  }
  if (method == M::Vertical) {
    if (origin == 1)
      Strip(out, rect, {0, 1 - amount}, {1, 1});
    else
      Strip(out, rect, {0, 0}, {1, amount});
    return out;
  }

  constexpr float kQuarter = glm::half_pi<float>();
  const int o = ((origin % 4) + 4) % 4;
  glm::vec2 centre(0.5f);
  float low = 0;  // the sweep covers [low, low + span] counter-clockwise
  float span = 0;
  if (method == M::Radial90) {
    static constexpr glm::vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr float lows[] = {0, -1, 2, 1};  // in quarter turns
    centre = corners[o];
    low = lows[o] * kQuarter;
    span = kQuarter;
  } else if (method == M::Radial180) {
    static constexpr glm::vec2 middles[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static constexpr float lows[] = {0, -1, 2, 1};
    centre = middles[o];
    low = lows[o] * kQuarter;
    span = 2 * kQuarter;
  } else {
    static constexpr float starts[] = {3, 0, 1, 2};  // bottom, right, top, left
    low = starts[o] * kQuarter;
    span = 4 * kQuarter;
  }
  // Clockwise starts at the high end and turns toward the low end.
  const float sweep = span * amount;
  const float from = clockwise ? low + span : low;
  const float direction = clockwise ? -1.0f : 1.0f;

  std::vector<float> steps;
  const int segments =
      std::max(2, static_cast<int>(std::ceil(48 * amount * span / (4 * kQuarter))));
  for (int i = 0; i <= segments; ++i) steps.push_back(sweep * static_cast<float>(i) / segments);
  for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    const glm::vec2 d = corner - centre;
    if (glm::dot(d, d) < 1e-8f) continue;
    float offset = (std::atan2(d.y, d.x) - from) * direction;
    offset = std::fmod(offset, 4 * kQuarter);
    if (offset < 0) offset += 4 * kQuarter;
    if (offset > 1e-5f && offset < sweep - 1e-5f) steps.push_back(offset);
  }
  std::sort(steps.begin(), steps.end());

  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    const glm::vec2 a = BorderPoint(centre, from + direction * steps[i]);
    const glm::vec2 b = BorderPoint(centre, from + direction * steps[i + 1]);
    Emit(out, rect, centre);
    Emit(out, rect, a);
    Emit(out, rect, b);
  }
  return out;
}

float FillArea(const std::vector<FillVertex>& triangles) {
  float area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec2 a = triangles[i].position, b = triangles[i + 1].position,
                    c = triangles[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return area;
}

}  // namespace platform
