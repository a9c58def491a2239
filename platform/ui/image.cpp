/*
 * Keeps an image's fill share within range and registers the image's fields for reflection.
 */
#include "platform/ui/image.h"
#include "platform/reflection/type_registry.h"

#include <algorithm>
#include <cmath>

namespace platform {

// NaN is tested first because std::clamp would hand it back unchanged. Otherwise 1.5 becomes 1 and
// -0.2 becomes 0.
void Image::SetFillAmount(float value) {
  fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace platform

using platform::Image;
THRONG_REFLECT_ENUM(Image::Type, "platform.Image+Type", "Simple", "Sliced", "Tiled", "Filled");
THRONG_REFLECT_ENUM(Image::FillMethod, "platform.Image+FillMethod", "Horizontal", "Vertical",
                    "Radial90", "Radial180", "Radial360");
THRONG_REFLECT(Image, "platform.Image", platform::Graphic) {
  type.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
  // Exposed through the setter rather than as a plain field, so values written by reflection are
  // clamped too.
  type.Property<float>(
      "fillAmount", [](const Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); });
}
