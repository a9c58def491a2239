/*
 * Works out the drawable area, which follows the screen size until one is set.
 */
#include "platform/display/screen.h"

namespace platform {

Rect Screen::safeArea() const {
  if (!hasSafeArea_) return Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  return safeArea_;
}

void Screen::SetSafeArea(const Rect& area) {
  safeArea_ = area;
  hasSafeArea_ = true;
}

void Screen::SetResolution(int w, int h) {
  width = w;
  height = h;
  // An area ending at y 1920 survives height 1920, not 1919.
  if (hasSafeArea_ &&
      (safeArea_.xMax() > static_cast<float>(w) || safeArea_.yMax() > static_cast<float>(h)))
    hasSafeArea_ = false;
}

}  // namespace platform
