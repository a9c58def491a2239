// Pointer routing for the UI: once per frame it takes the pointers of the frame (the default
// pointer and each touch), finds the topmost graphic under each, and sends enter/exit, press,
// release, click and drag events to the receivers, and keyboard input to the selected object.
//
// Hit order: overlay canvases by sorting order (higher on top), then hierarchy order (later
// siblings, and children over their parents, on top). A graphic takes part when it and its object
// are active and enabled, raycastTarget is on, its nearest canvas carries an enabled
// GraphicRaycaster, that canvas's root is in screen space, and no canvas group above blocks
// raycasts. The press goes to the first object from the hit upward that handles presses (or, when
// none does, clicks); the click follows on release when the pointer is still over the same
// handler. Controls themselves ignore events while not interactable (see Selectable).
//
// Who runs it: the EventSystem behaviour of the scene, early in every frame's per-frame phase,
// reading the installed input (the engine's; a front-end or test may call Process itself instead). The state it
// leaves (IsPointerOverGameObject) is this frame's for every behaviour that runs after it.
// World-space canvases are drawn but take no pointer input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class EventSystem : public Behaviour {
 public:
  static constexpr int kDefaultPointerId = -1;

  // One pointer's state this frame.
  struct PointerInput {
    int pointerId = kDefaultPointerId;
    glm::vec2 position{0.0f};  // screen pixels, origin lower-left
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;  // a press and a release in one frame is a tap
  };

  // The enabled event system enabled last, or null.
  static EventSystem* current();

  // Movement (pixels) before a press becomes a drag, for handlers that want a threshold.
  int pixelDragThreshold = 10;
  // Whether the frame's input is read and routed in Update.
  bool readInput = true;

  // --- Queries ---
  // Whether the default pointer is over a UI graphic that takes raycasts.
  bool IsPointerOverGameObject() const { return IsPointerOverGameObject(kDefaultPointerId); }
  bool IsPointerOverGameObject(int pointerId) const;
  // The state kept for a pointer, or null when it is not present.
  const PointerEventData* GetPointerData(int pointerId) const;
  // Everything under a screen point, topmost first.
  void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const;

  // --- Selection (the object that gets keyboard input) ---
  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the old object and select to the new one.
  void SetSelectedGameObject(SceneObject* object);
  bool alreadySelecting() const { return selecting_; }

  // --- Routing ---
  // Routes one frame's pointers. A touch missing from the list has ended; its state is dropped.
  void Process(const std::vector<PointerInput>& pointers);
  // Keyboard input for the selected object.
  void SendText(const std::string& characters);
  void SendBackspace();
  void SendSubmit();
  void SendCancel();

  int ExecutionOrder() const override { return -20000; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct PointerState {
    PointerEventData data;
    bool seen = false;
    bool isNew = true;
  };
  PointerState& StateFor(int pointerId);
  void ProcessPointer(PointerState& state, const PointerInput& input);
  void ProcessPress(PointerEventData& data, SceneObject* over);
  void ProcessRelease(PointerEventData& data, SceneObject* over);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, SceneObject* newEnter);

  std::vector<std::unique_ptr<PointerState>> pointers_;
  std::vector<PointerInput> frameInput_;
  mutable std::vector<RaycastResult> hits_;
  Handle<SceneObject> selected_;
  bool selecting_ = false;
};

}  // namespace platform
