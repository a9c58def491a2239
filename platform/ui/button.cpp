#include "platform/ui/button.h"

namespace platform {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

}  // namespace platform
