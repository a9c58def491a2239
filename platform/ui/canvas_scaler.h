// Decides the scale factor of the root canvas on the same object from the screen: a constant
// factor, a factor that fits a reference resolution, or a physical size from the screen's density.
// The canvas asks it whenever it refreshes.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace platform {

class Screen;

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode : int32_t {
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
    ConstantPhysicalSize = 2
  };
  enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class Unit : int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  // ScaleWithScreenSize: the design resolution and how width and height are matched.
  glm::vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 matches width, 1 height, between blends in log space
  // ConstantPhysicalSize.
  Unit physicalUnit = Unit::Points;
  float fallbackScreenDPI = 96;
  float defaultSpriteDPI = 96;
  float referencePixelsPerUnit = 100;
  float dynamicPixelsPerUnit = 1;

  // The factor for a screen of this size and density. ScaleWithScreenSize and MatchWidthOrHeight:
  // 2^lerp(log2(w / refW), log2(h / refH), match), in float; Expand: the smaller of the two
  // ratios; Shrink: the larger. A zero reference size or screen gives 1.
  float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;
  float ComputeScaleFactor(const Screen& screen) const;
};

}  // namespace platform
