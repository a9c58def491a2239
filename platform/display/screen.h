// The screen the game draws on: size in pixels, density, the part that is safe to draw on and the
// orientation. The engine owns one (Engine::screen()). Tests and the headless front-end set it
// directly; the desktop window and the browser front-ends write it whenever the surface changes.
#pragma once

#include <cstdint>

#include "platform/base/rect.h"

namespace platform {

enum class ScreenOrientation : int32_t {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

class Screen {
 public:
  int width = 1080;
  int height = 1920;
  // Dots per inch; 0 when the platform does not report it.
  float dpi = 0;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  // The display's own width in pixels when the game draws at a lower resolution; 0 when the game
  // draws at the display's size (or the platform does not say).
  int nativeWidth = 0;
  // The engine's fixed-DPI resolution scaling factor (1 unless the front-end scales the surface).
  float fixedDpiScaleFactor = 1;

  // Pixels, origin at the lower-left corner. The whole screen unless a safe area or insets were
  // set; always inside the screen, never of negative size.
  Rect safeArea() const;
  // A fixed rectangle. Parts outside the screen are cut off with a warning.
  void SetSafeArea(const Rect& area);
  // Distances in pixels from the left, top, right and bottom edges that are not safe to draw on
  // (a notch, rounded corners; the page's safe-area insets; the desktop's --safe-area). The safe
  // area then follows later size changes. Negative insets count as 0; insets that leave no room
  // are cut down to the screen with a warning, so the area is never negative.
  void SetSafeAreaInsets(float left, float top, float right, float bottom);
  // Back to "the whole screen", following later size changes.
  void ClearSafeArea() { mode_ = SafeAreaMode::Whole; }

  // Sets the size and keeps a set safe area only if it still fits inside.
  void SetResolution(int w, int h);

 private:
  enum class SafeAreaMode { Whole, Fixed, Insets };
  SafeAreaMode mode_ = SafeAreaMode::Whole;
  Rect safeArea_;
  // Left, top, right, bottom.
  float insets_[4] = {0, 0, 0, 0};
};

}  // namespace platform
