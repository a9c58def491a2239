// What the event system hands to UI components, and the handler interfaces they implement to
// receive it. A component receives an event when it implements the interface, sits on the object
// the event is sent to, and (for behaviours) is active and enabled; every such component on that
// object receives it, in component order.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace platform {

class EventSystem;
class Graphic;

struct RaycastResult {
  Handle<SceneObject> gameObject;
  Handle<Graphic> graphic;
  int sortingOrder = 0;
  int depth = 0;  // hierarchy order among everything hit; higher is on top
  glm::vec2 screenPosition{0.0f};
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;
  EventSystem* eventSystem;
  bool used = false;
  void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  // -1 is the default pointer (the mouse, or the primary pointer); touches use their finger id.
  int pointerId = -1;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object under the pointer that receives enter/exit, the one that took the press (the
  // handler of the press, or of the click when nothing handles presses), the object actually hit
  // at the press, and the one being dragged.
  Handle<SceneObject> pointerEnter;
  Handle<SceneObject> pointerPress;
  Handle<SceneObject> rawPointerPress;
  Handle<SceneObject> lastPress;
  Handle<SceneObject> pointerDrag;
  std::vector<Handle<SceneObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled time of the last press
};

// --- Handler interfaces ---

struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
// Keyboard input for the selected object (text fields).
struct ITextInputHandler {
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& characters) = 0;
  virtual void OnBackspace() = 0;
  virtual void OnSubmit() = 0;  // Enter
  virtual void OnCancel() = 0;  // Escape
};

// Sending events to objects.
struct ExecuteEvents {
  // Whether a component can receive events now (a behaviour must be active and enabled).
  static bool CanReceive(const Component& component);

  // Calls `call` on every receiving handler H on `target`; true when there was one.
  template <class H, class F>
  static bool Execute(SceneObject* target, F&& call) {
    if (!target) return false;
    Handle<SceneObject> alive(target);
    bool any = false;
    // By index: a handler may add components; removals wait for the end of the frame.
    for (size_t i = 0; alive && i < target->components().size(); ++i) {
      Component* c = target->components()[i].get();
      auto* handler = detail::ComponentCast<H>::From(c);
      if (!handler || !CanReceive(*c)) continue;
      any = true;
      call(*handler);
    }
    return any;
  }
  // The first object from `start` upward with a receiving handler H, or null.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
      SceneObject& o = t->gameObject();
      for (auto& c : o.components())
        if (detail::ComponentCast<H>::From(c.get()) && CanReceive(*c)) return &o;
    }
    return nullptr;
  }
  // Execute on the first object from `start` upward that handles H; returns that object.
  template <class H, class F>
  static SceneObject* ExecuteHierarchy(SceneObject* start, F&& call) {
    SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, call);
    return target;
  }
};

}  // namespace platform
