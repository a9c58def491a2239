// An axis-aligned rectangle given by its minimum corner and its size, as the UI model and the
// screen's safe area use it. A plain value.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  glm::vec2 position() const { return {x, y}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  glm::vec2 min() const { return {xMin(), yMin()}; }
  glm::vec2 max() const { return {xMax(), yMax()}; }

  // Inclusive of the minimum edges, exclusive of the maximum ones; works for negative sizes too.
  bool Contains(glm::vec2 p) const {
    const float x0 = width < 0 ? x + width : x, x1 = width < 0 ? x : x + width;
    const float y0 = height < 0 ? y + height : y, y1 = height < 0 ? y : y + height;
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
