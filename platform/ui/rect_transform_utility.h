// Conversions between screen points and UI rectangles for screen-space overlay canvases, where a
// screen pixel is a world unit and the view looks down the z axis.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

class RectTransform;

struct RectTransformUtility {
  // The point in the rectangle's local space (same units as rect()) that lies under the screen
  // point, on the rectangle's plane. False when the plane is seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                 glm::vec2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
};

}  // namespace platform
