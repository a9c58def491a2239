// Device: watches the screen (an auto-initialised singleton, created before the first scene) and
// raises OnRatioChanged once on the first frame whose width / height differs from the last known
// one; also answers density and size questions about the screen.
//
// Ratio and the listeners of OnRatioChanged belong to the current engine run: a new engine starts
// with no listeners. Main thread only.
#pragma once

#include "platform/base/event.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace VantoraTools::Core::Helpers {

class Device : public DesignPatterns::SingletonAutoInitialize<Device> {
 public:
  static constexpr float minTabletDiagonal = 6.5f;  // inches
  static constexpr float inchToCm = 2.54f;
  static constexpr float fallbackDpi = 160.0f;

  // Width / height of the screen, as last measured.
  static float Ratio();
  // Add or remove listeners; called with no argument when the ratio changes.
  static platform::Event<>& OnRatioChanged();

  // Screen width in pixels / the display's native width in pixels.
  static float ResolutionDownScale();
  // The screen's dots per inch (fallbackDpi when it reports none) times ResolutionDownScale.
  static float ResolutionDpi();
  static float PxPerCm();
  // ResolutionDpi / the engine's fixed-DPI resolution scaling factor.
  static float FixedTargetDpi();
  // The screen's diagonal in pixels.
  static float DeviceDiagonal();
  // A phone has a diagonal below minTabletDiagonal inches (DeviceDiagonal / ResolutionDpi); a
  // tablet has one of at least that.
  static bool IsPhone();
  static bool IsTablet() { return !IsPhone(); }

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace VantoraTools::Core::Helpers
