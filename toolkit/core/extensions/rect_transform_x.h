// Setters for one edge of a UI rectangle's offsets; the other offset component stays.
#pragma once

#include "platform/ui/rect_transform.h"

namespace VantoraTools::Core::Extensions {

struct RectTransformX {
  static void SetLeft(platform::RectTransform& rt, float left);      // offsetMin.x = left
  static void SetRight(platform::RectTransform& rt, float right);    // offsetMax.x = -right
  static void SetTop(platform::RectTransform& rt, float top);        // offsetMax.y = -top
  static void SetBottom(platform::RectTransform& rt, float bottom);  // offsetMin.y = bottom
};

}  // namespace VantoraTools::Core::Extensions
