// An on/off switch: a click flips isOn; every change of isOn raises onValueChanged with the new
// state. The check-mark graphic is enabled exactly while on.
#pragma once

#include "platform/ui/authored_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Handle<Graphic> graphic;  // shown while on
  AuthoredEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(bool value, bool notify);
  void UpdateGraphic();
  bool isOn_ = true;
};

}  // namespace platform
