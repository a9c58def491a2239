// The part of a filled image that is drawn (Image::Type::Filled): a strip that grows from one edge
// (horizontal, vertical) or a pie slice that opens around a corner, an edge's middle or the centre
// (radial 90, 180, 360), clockwise or not, up to the fill amount. Given as triangles in the
// rectangle, with texture coordinates over the whole rectangle (0..1, v up). Pure geometry.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/image.h"
#include "platform/base/rect.h"

namespace platform {

struct FillVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
};

// Origins, as the image's fillOrigin counts them:
//   Horizontal: 0 left, 1 right.  Vertical: 0 bottom, 1 top.
//   Radial90: the corner, 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
//   Radial180: the edge whose middle is the centre, 0 bottom, 1 left, 2 top, 3 right.
//   Radial360: where the slice starts from the centre, 0 bottom, 1 right, 2 top, 3 left.
// An amount of 0 (or less, or NaN) gives no triangles; 1 (or more) covers the whole rectangle.
std::vector<FillVertex> FillTriangles(const Rect& rect, Image::FillMethod method, int origin,
                                      bool clockwise, float amount);

// Twice the area the triangles cover (a check for tests and callers that skip empty fills).
float FillArea(const std::vector<FillVertex>& triangles);

}  // namespace platform
