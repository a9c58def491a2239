/*
 * Raises onClick for a pointer click or a direct Press; both pass the same active, enabled and
 * interactable test in Press.
 */
#include "platform/ui/button.h"
#include "platform/reflection/type_registry.h"

namespace platform {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

}  // namespace platform

THRONG_REFLECT(platform::Button, "platform.Button", platform::Selectable) {
  type.Field("onClick", &platform::Button::onClick);
  type.Method("Press", &platform::Button::Press);
}
