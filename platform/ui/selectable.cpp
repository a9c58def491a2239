/*
 * Tracks pointer and selection events in three flags and derives the visual state from them
 * whenever it is asked for. Since no state is stored, a change of `interactable` or of a canvas
 * group shows on the next read. Selection goes through the event system, and hasSelection_ follows
 * only from the select and deselect events and from disabling.
 */
#include "platform/ui/selectable.h"

#include "platform/reflection/type_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace platform {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

// The order sets the priority when several flags are true: a selected control under a held pointer
// is Pressed, and a selected one that is merely hovered stays Selected.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::StateColor() const {
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  const float m = colors.colorMultiplier;
  // Alpha is scaled too and nothing is clamped, so a multiplier of 2 turns 0.5 into 1 and 1 into
  // 2.
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

// Does nothing without an event system or while a selection change is already running, which
// prevents nested changes from select callbacks.
void Selectable::Select() {
  if (EventSystem* system = EventSystem::current(); system && !system->alreadySelecting())
    system->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  if (eventData.eventSystem && !eventData.eventSystem->alreadySelecting())
    eventData.eventSystem->SetSelectedGameObject(&gameObject());
  // Set even if the selection was skipped above; the press does not depend on it.
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Not gated by IsInteractable, so a control switched off during a press does not stay pressed.
  pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
}
void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
}
void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
}

void Selectable::OnDisable() {
  // Cleared here so that re-enabling does not start from a stale hover or press.
  pointerInside_ = pointerDown_ = false;
  if (hasSelection_)
    if (EventSystem* system = EventSystem::current();
        system && system->currentSelectedGameObject() == &gameObject())
      system->SetSelectedGameObject(nullptr);
  // Also covers the case where no event system exists or another object is selected; that other
  // selection is left alone.
  hasSelection_ = false;
}

}  // namespace platform

THRONG_REFLECT(platform::ColorBlock, "platform.ColorBlock") {
  using platform::ColorBlock;
  type.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}
// The pointer and selection flags are not registered, since they are runtime state and not
// authored content.
THRONG_REFLECT(platform::Selectable, "platform.Selectable", platform::Behaviour) {
  using platform::Selectable;
  type.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors);
  type.Method("Select", &Selectable::Select);
}
