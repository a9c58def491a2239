/*
 * Measures the screen's ratio once at creation and again each frame, and tells listeners when it
 * changes. The last known ratio and the listeners sit in one run-scoped state, which the static
 * accessors share with the instance's Awake and Update. The density and size questions keep
 * nothing: they read the screen on each call and build on one another, from native width to
 * down-scale to dpi.
 */
#include "toolkit/core/build_settings/device.h"

#include <cmath>

#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/display/screen.h"
#include "toolkit/core/build_settings/attributes.h"
#include "toolkit/core/design_patterns/engine_run.h"

namespace VantoraTools::Core::Helpers {

namespace {
struct DeviceState {
  float ratio = 0;
  float b_ratio = 0;
  platform::Event<> onRatioChanged;
};
DesignPatterns::Helpers::RunScoped<DeviceState> g_state;

// Width / height; false for a screen without a size yet (which would give no ratio, or one that
// never equals itself).
bool MeasureRatio(float& ratio) {
  const platform::Screen& screen = platform::engine().screen();
  if (screen.width <= 0 || screen.height <= 0) return false;
  ratio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  return true;
}

// A screen without a known native width is shown at its native size.
float NativeWidth() {
  const platform::Screen& screen = platform::engine().screen();
  return static_cast<float>(screen.nativeWidth > 0 ? screen.nativeWidth : screen.width);
}
}  // namespace

float Device::Ratio() {
  return g_state.Get().ratio;
}
platform::Event<>& Device::OnRatioChanged() {
  return g_state.Get().onRatioChanged;
}

float Device::ResolutionDownScale() {
  const float native = NativeWidth();
  // With neither a native nor a current width there is nothing to divide by; 1 leaves the dpi
  // unscaled.
  if (native <= 0) return 1.0f;
  return static_cast<float>(platform::engine().screen().width) / native;
}

float Device::ResolutionDpi() {
  const float dpi = platform::engine().screen().dpi;
  // A 1080 pixel wide screen on a 1440 pixel native display of 400 dpi gives 400 * 0.75 = 300.
  return (dpi > 0 ? dpi : fallbackDpi) * ResolutionDownScale();
}

float Device::PxPerCm() {
  return ResolutionDpi() / inchToCm;
}

float Device::FixedTargetDpi() {
  const float factor = platform::engine().screen().fixedDpiScaleFactor;
  return ResolutionDpi() / (factor > 0 ? factor : 1.0f);
}

float Device::DeviceDiagonal() {
  const platform::Screen& screen = platform::engine().screen();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  return std::sqrt(w * w + h * h);
}

bool Device::IsPhone() {
  // 1080 x 1920 has a diagonal of about 2203 pixels: at 400 dpi that is 5.5 inches, a phone; at
  // 320 dpi 6.9, a tablet.
  return DeviceDiagonal() / ResolutionDpi() < minTabletDiagonal;
}

void Device::Awake() {
  SingletonAutoInitialize<Device>::Awake();
  DeviceState& s = g_state.Get();
  // Raises no event. If the screen has no size yet, ratio stays 0 and the first valid measurement
  // in Update counts as a change.
  MeasureRatio(s.ratio);
}

void Device::Update() {
  DeviceState& s = g_state.Get();
  if (!MeasureRatio(s.b_ratio)) return;
  if (s.b_ratio != s.ratio) {
    // Stored before the call, so a listener that reads Ratio() gets the new value.
    s.ratio = s.b_ratio;
    s.onRatioChanged.Invoke();
  }
}

}  // namespace VantoraTools::Core::Helpers

THRONG_REFLECT(VantoraTools::Core::Helpers::Device, "VantoraTools.Core.Helpers.Device",
               VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>) {
  VantoraTools::Core::Attributes::ScriptExecutionOrderAttribute(-1100).AnnotateType(type);
}
