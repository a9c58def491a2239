/*
 * Holds an on/off state and mirrors it in a graphic's enabled flag. Clicks and both setters meet
 * in Set, which ignores an unchanged state, updates the graphic and only then notifies, so
 * listeners find the graphic already switched.
 */
#include "platform/ui/toggle.h"

#include "platform/reflection/type_registry.h"
#include "platform/ui/graphic.h"

namespace platform {

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  isOn_ = value;
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

// Needed because Set does nothing for an unchanged state: writing true to a new toggle, which
// starts on, never touches the graphic.
void Toggle::OnEnable() {
  UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace platform

THRONG_REFLECT(platform::Toggle, "platform.Toggle", platform::Selectable) {
  using platform::Toggle;
  type.Field("graphic", &Toggle::graphic);
  // Authored and copied values are set without raising the event.
  type.Property<bool>(
      "isOn", [](const Toggle& t) { return t.isOn(); },
      [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); });
  type.Field("onValueChanged", &Toggle::onValueChanged);
  // Calls by name notify, while writes to the "isOn" property do not.
  type.Method("SetIsOn", &Toggle::SetIsOn, {"value"});
}
