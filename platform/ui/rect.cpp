// Registration of the rectangle as a plain authored value: {"x": 0, "y": 0, "width": 1,
// "height": 1}, fields left out keep their values.
#include "platform/base/rect.h"

#include "platform/reflection/type_registry.h"

THRONG_REFLECT(platform::Rect, "platform.Rect") {
  type.Field("x", &platform::Rect::x)
      .Field("y", &platform::Rect::y)
      .Field("width", &platform::Rect::width)
      .Field("height", &platform::Rect::height);
}
