// NewCanvasSettings: the UI root and scaler settings the authoring tool gives a new menu canvas
// (offered under "VantoraTools/Menus/CanvasSettings", file name "NewCanvasSettings"). Read-only
// at run time; ApplyTo gives a canvas and its scaler these settings, as the tool does.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/asset.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"

namespace VantoraTools::Menus {

class NewCanvasSettings : public platform::Asset {
 public:
  platform::RenderMode RenderMode() const { return renderMode; }
  platform::CanvasScaler::ScaleMode ScaleMode() const { return scaleMode; }
  float ScaleFactor() const { return scaleFactor; }
  glm::vec2 ReferenceResolution() const { return referenceResolution; }
  platform::CanvasScaler::ScreenMatchMode ScreenMatchMode() const { return screenMatchMode; }
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  platform::CanvasScaler::Unit PhysicalUnit() const { return physicalUnit; }
  float FallbackScreenDPI() const { return fallbackScreenDPI; }
  float DefaultSpriteDPI() const { return defaultSpriteDPI; }
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }

  // Gives `canvas` the render mode and `scaler` every scaling setting.
  void ApplyTo(platform::Canvas& canvas, platform::CanvasScaler& scaler) const;

  // Authored.
  platform::RenderMode renderMode = platform::RenderMode::ScreenSpaceOverlay;
  platform::CanvasScaler::ScaleMode scaleMode =
      platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;
  glm::vec2 referenceResolution{946, 2048};
  platform::CanvasScaler::ScreenMatchMode screenMatchMode =
      platform::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.75f;
  platform::CanvasScaler::Unit physicalUnit = platform::CanvasScaler::Unit::Points;
  float fallbackScreenDPI = 96;
  float defaultSpriteDPI = 96;
  float referencePixelsPerUnit = 100;
};

}  // namespace VantoraTools::Menus
