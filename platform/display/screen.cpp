/*
 * Works out which part of the screen is safe to draw on, from one of three modes: the whole
 * screen, a fixed rectangle or edge insets. The setters clean their input, store it and switch the
 * mode, and the getter derives the rectangle from that mode at each call. Insets are stored uncut
 * and fitted to the current size on reading, while a fixed rectangle is fitted once, when it is
 * set.
 */
#include "platform/display/screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"

namespace platform {

namespace {

float NonNegative(float v) {
  return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// Insets along one axis cut down so that both fit inside `extent`; whether anything was cut.
bool FitInsets(float extent, float& low, float& high) {
  // The low side is served first and the high side gets what remains: extent 100 with insets 80
  // and 50 gives 80 and 20.
  const float l = std::min(low, extent);
  const float h = std::min(high, extent - l);
  const bool cut = l != low || h != high;
  low = l;
  high = h;
  return cut;
}

std::string Text(float v) {
  std::string s = std::to_string(v);
  // Trailing zeros go first, then a bare point: "12.500000" becomes "12.5" and "100.000000"
  // becomes "100".
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

Rect Screen::safeArea() const {
  const float w = static_cast<float>(std::max(width, 0));
  const float h = static_cast<float>(std::max(height, 0));
  switch (mode_) {
    case SafeAreaMode::Fixed:
      return safeArea_;
    case SafeAreaMode::Insets: {
      float left = insets_[0], top = insets_[1], right = insets_[2], bottom = insets_[3];
      FitInsets(w, left, right);
      // Bottom is passed as the low side because the origin is at the lower left, so it wins over
      // top when both do not fit.
      FitInsets(h, bottom, top);
      return Rect(left, bottom, w - left - right, h - bottom - top);
    }
    case SafeAreaMode::Whole:
      break;
  }
  return Rect(0, 0, w, h);
}

void Screen::SetSafeArea(const Rect& area) {
  const float w = static_cast<float>(std::max(width, 0));
  const float h = static_cast<float>(std::max(height, 0));
  const float x0 = std::clamp(std::isfinite(area.x) ? area.x : 0.0f, 0.0f, w);
  const float y0 = std::clamp(std::isfinite(area.y) ? area.y : 0.0f, 0.0f, h);
  // The lower bound is x0, so a negative width collapses to zero instead of turning the rectangle
  // inside out; a non-finite far edge becomes the screen's edge.
  const float x1 = std::clamp(std::isfinite(area.xMax()) ? area.xMax() : w, x0, w);
  const float y1 = std::clamp(std::isfinite(area.yMax()) ? area.yMax() : h, y0, h);
  const Rect fitted = Rect::MinMaxRect(x0, y0, x1, y1);
  if (!(fitted == area))
    Log::Warning("[Screen] safe area (" + Text(area.x) + ", " + Text(area.y) + ", " +
                 Text(area.width) + ", " + Text(area.height) + ") does not fit the " +
                 std::to_string(width) + " x " + std::to_string(height) +
                 " screen; using (" + Text(fitted.x) + ", " + Text(fitted.y) + ", " +
                 Text(fitted.width) + ", " + Text(fitted.height) + ")");
  safeArea_ = fitted;
  mode_ = SafeAreaMode::Fixed;
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  insets_[0] = NonNegative(left);
  insets_[1] = NonNegative(top);
  insets_[2] = NonNegative(right);
  insets_[3] = NonNegative(bottom);
  mode_ = SafeAreaMode::Insets;
  // Fitted on copies, only to decide on the warning; the members keep the full insets, which apply
  // again if the screen grows.
  float l = insets_[0], t = insets_[1], r = insets_[2], b = insets_[3];
  const bool cutX = FitInsets(static_cast<float>(std::max(width, 0)), l, r);
  const bool cutY = FitInsets(static_cast<float>(std::max(height, 0)), b, t);
  if (cutX || cutY)
    Log::Warning("[Screen] safe-area insets " + Text(insets_[0]) + "," + Text(insets_[1]) + "," +
                 Text(insets_[2]) + "," + Text(insets_[3]) + " leave no room on the " +
                 std::to_string(width) + " x " + std::to_string(height) +
                 " screen; cut down to " + Text(l) + "," + Text(t) + "," + Text(r) + "," +
                 Text(b));
}

void Screen::SetResolution(int w, int h) {
  width = w;
  height = h;
  if (mode_ == SafeAreaMode::Fixed &&
      (safeArea_.xMax() > static_cast<float>(w) || safeArea_.yMax() > static_cast<float>(h)))
    mode_ = SafeAreaMode::Whole;
}

}  // namespace platform
