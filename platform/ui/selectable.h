// Base of the controls (buttons, sliders, toggles, drop-downs, text fields): whether it reacts,
// the state the renderer tints its target graphic by, and selection by the event system. A
// control reacts only while it is interactable and no canvas group above forbids interaction;
// it still catches the pointer (and so blocks what lies below) while it does not react.
#pragma once

#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class SelectionState : int32_t {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
  };

  bool interactable = true;
  Handle<Graphic> targetGraphic;
  ColorBlock colors;

  // interactable, and no enabled canvas group above says otherwise.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // The tint for the current state (colour times multiplier), for the renderer.
  Color StateColor() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return hasSelection_; }
  // Makes this the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace platform
