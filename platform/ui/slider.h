// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider. Every change of the value raises onValueChanged with the new value (only changes: a
// value set to what it already is raises nothing). With wholeNumbers the value is rounded to the
// nearest integer, halves to even. The fill and handle rectangles follow the value.
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/authored_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction : int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
  };

  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  AuthoredEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  void SetMinValue(float value);  // the value is clamped again (and may notify)
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);

  float value() const;
  // Clamped to [minValue, maxValue] and rounded when wholeNumbers; NaN is ignored.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value's place between minimum and maximum, 0 to 1 (0 when they are equal).
  float normalizedValue() const;
  void SetNormalizedValue(float value);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(glm::vec2 screenPoint);
  int axis() const;
  bool reversed() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace platform
