/*
 * Keeps a number within a range and moves the anchors of a fill and a handle rectangle to show it.
 * Every write of the value goes through Set, which clamps, stores, redraws and then notifies if
 * asked. Pointer presses and drags reach it by way of UpdateDrag, which turns a screen point into
 * a place from 0 to 1 along the slider. The range setters run the current value through Set again,
 * so it follows the new limits.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace platform {

int Slider::axis() const {
  return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

// std::clamp is undefined when the minimum exceeds the maximum, as happens if the minimum becomes
// 10 while the maximum is still 1. These two tests give a defined result there too.
float Slider::ClampValue(float v) const {
  // The engine's clamp: below the minimum gives the minimum, else above the maximum the maximum.
  if (v < minValue_)
    v = minValue_;
  else if (v > maxValue_)
    v = maxValue_;
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

float Slider::value() const {
  return wholeNumbers_ ? std::nearbyint(value_) : value_;
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  // NaN compares false with everything, so it would pass both the clamp and the equality test
  // below and be stored.
  if (std::isnan(v)) return;
  const float clamped = ClampValue(v);
  // Stopping here also ends the recursion when a listener sets the same value again.
  if (value_ == clamped) return;
  value_ = clamped;
  // Value and rectangles are up to date before listeners run, so a listener that reads the slider
  // sees the new state.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (minValue_ == v) return;
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value still fits, yet its place has moved: for 5 in 0 to 10, a new
  // minimum of 4 takes it from 0.5 to 1/6.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (maxValue_ == v) return;
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  if (wholeNumbers_ == v) return;
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // The tolerance grows with the maximum (1e-4 for 100), which keeps the division below away from
  // a range of nearly zero.
  if (std::abs(maxValue_ - minValue_) <= 1e-6f * std::max(1.0f, std::abs(maxValue_))) return 0;
  const float t = (value() - minValue_) / (maxValue_ - minValue_);
  return std::clamp(t, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  t = std::clamp(t, 0.0f, 1.0f);
  SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 min = fill->anchorMin(), max = fill->anchorMax();
    // The fill stretches from the starting edge: at 0.25 it spans 0 to 0.25, or 0.75 to 1 when
    // reversed. Anchors on the other axis are kept.
    min[a] = reversed() ? 1 - t : 0;
    max[a] = reversed() ? 1 : t;
    fill->SetAnchorMin(min);
    fill->SetAnchorMax(max);
  }
  if (RectTransform* handle = handleRect.get()) {
    glm::vec2 min = handle->anchorMin(), max = handle->anchorMax();
    min[a] = max[a] = reversed() ? 1 - t : t;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
  }
}

// Direction and the two rectangles are plain fields with no setter to redraw them, so enabling
// brings the anchors in line.
void Slider::OnEnable() {
  UpdateVisuals();
}

void Slider::UpdateDrag(glm::vec2 screenPoint) {
  // The area the handle moves in: the handle's parent, else the fill's parent, else the slider.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, local)) return;
  const Rect r = area->rect();
  const int a = axis();
  const float size = r.size()[a];
  if (size == 0) return;
  // With an area from -100 to 100, a local -50 gives 0.25, or 0.75 once reversed. Points past
  // either end stick to that end.
  float t = std::clamp((local[a] - r.min()[a]) / size, 0.0f, 1.0f);
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  // The value jumps to the pressed point at once, before any drag.
  UpdateDrag(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

}  // namespace platform

using platform::Slider;
THRONG_REFLECT_ENUM(Slider::Direction, "platform.Slider+Direction", "LeftToRight", "RightToLeft",
                    "BottomToTop", "TopToBottom");
THRONG_REFLECT(Slider, "platform.Slider", platform::Selectable) {
  type.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction);
  // The range first, so that the value is clamped against the authored one. Authored and copied
  // values are set without raising the event.
  type.Property<float>(
      "minValue", [](const Slider& s) { return s.minValue(); },
      [](Slider& s, float v) { s.SetMinValue(v); });
  type.Property<float>(
      "maxValue", [](const Slider& s) { return s.maxValue(); },
      [](Slider& s, float v) { s.SetMaxValue(v); });
  type.Property<bool>(
      "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
      [](Slider& s, bool v) { s.SetWholeNumbers(v); });
  type.Property<float>(
      "value", [](const Slider& s) { return s.value(); },
      [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
  type.Field("onValueChanged", &Slider::onValueChanged);
  // Calling this by name raises the event on a change, unlike writing the "value" property.
  type.Method("SetValue", &Slider::SetValue, {"value"});
}
