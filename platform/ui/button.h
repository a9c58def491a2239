// A push button: a click (press and release over it) raises onClick while it is interactable.
#pragma once

#include "platform/ui/authored_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
 public:
  AuthoredEvent<> onClick;

  // What a click does: raises onClick when active, enabled and interactable.
  void Press();
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform
