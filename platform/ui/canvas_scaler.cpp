/*
 * Works out how many screen pixels one canvas unit takes, from a fixed factor, the screen's size
 * or its dots per inch, depending on the mode. It stores nothing: Canvas::Refresh asks for the
 * factor, keeps it, and replaces a result that is not positive and finite by 1.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/type_registry.h"
#include "platform/display/screen.h"

namespace platform {

float CanvasScaler::ComputeScaleFactor(float w, float h, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(w > 0) || !(h > 0))
        return 1;
      const float rw = w / referenceResolution.x, rh = h / referenceResolution.y;
      switch (screenMatchMode) {
        // For 1920 by 1080 against a reference of 800 by 600 the ratios are 2.4 and 1.8. Expand
        // takes 1.8, so the canvas is about 1067 by 600, nowhere smaller than the reference;
        // Shrink takes 2.4, giving 800 by 450, nowhere larger.
        case ScreenMatchMode::Expand:
          return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
          return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
          // Blends in logarithms so that opposite ratios cancel: 2 and 0.5 become 1 and -1, a
          // match of 0.5 blends them to 0, and the factor is 1, where a plain average would give
          // 1.25.
          const float lw = std::log2(rw), lh = std::log2(rh);
          const float blended = lw + (lh - lw) * matchWidthOrHeight;
          return std::pow(2.0f, blended);
        }
      }
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float screenDpi = dpi > 0 ? dpi : fallbackScreenDPI;
      float perUnit = 1;
      switch (physicalUnit) {
        case Unit::Centimeters:
          perUnit = 2.54f;
          break;
        case Unit::Millimeters:
          perUnit = 25.4f;
          break;
        case Unit::Inches:
          perUnit = 1;
          break;
        case Unit::Points:
          perUnit = 72;
          break;
        case Unit::Picas:
          perUnit = 6;
          break;
      }
      // Pixels per inch over units per inch: 96 dpi with points gives 96 / 72, about 1.33 pixels
      // per unit.
      return screenDpi / perUnit;
    }
  }
  return 1;
}

float CanvasScaler::ComputeScaleFactor(const Screen& screen) const {
  return ComputeScaleFactor(static_cast<float>(screen.width), static_cast<float>(screen.height),
                            screen.dpi);
}

}  // namespace platform

using platform::CanvasScaler;
THRONG_REFLECT_ENUM(CanvasScaler::ScaleMode, "platform.CanvasScaler+ScaleMode", "ConstantPixelSize",
                    "ScaleWithScreenSize", "ConstantPhysicalSize");
THRONG_REFLECT_ENUM(CanvasScaler::ScreenMatchMode, "platform.CanvasScaler+ScreenMatchMode",
                    "MatchWidthOrHeight", "Expand", "Shrink");
THRONG_REFLECT_ENUM(CanvasScaler::Unit, "platform.CanvasScaler+Unit", "Centimeters", "Millimeters",
                    "Inches", "Points", "Picas");
THRONG_REFLECT(CanvasScaler, "platform.CanvasScaler", platform::Behaviour) {
  type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("physicalUnit", &CanvasScaler::physicalUnit)
      .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
      .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
      .Field("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}
