// A screen-space UI for tests: an engine with a 1080 x 1920 screen, an event system, and helpers
// that place images and controls at pixel rectangles (lower-left corner and size).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/display/screen.h"

namespace platform::testing {

class UiTestScene {
 public:
  UiTestScene() {
    engine.screen().SetResolution(1080, 1920);
    events = engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
    events->readInput = false;  // tests route pointers themselves
    canvas = MakeCanvas("Canvas", 0);
  }

  Canvas* MakeCanvas(const std::string& name, int sortingOrder, bool raycaster = true) {
    SceneObject* o = engine.CreateObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    if (raycaster) o->AddComponent<GraphicRaycaster>();
    return c;
  }

  // An object with a rectangle at the given pixels inside `parent` (the first canvas by default).
  SceneObject* Place(const std::string& name, Rect pixels, SceneObject* parent = nullptr) {
    if (!parent) parent = &canvas->gameObject();
    SceneObject* o = engine.CreateObject(name);
    o->transform().SetParent(&parent->transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(pixels.size());
    // With the anchors and pivot at the lower-left, the anchored position is the offset from the
    // parent's lower-left corner.
    rt->SetAnchoredPosition(pixels.position());
    return o;
  }

  template <class T>
  T* PlaceWith(const std::string& name, Rect pixels, SceneObject* parent = nullptr) {
    SceneObject* o = Place(name, pixels, parent);
    o->AddComponent<Image>();
    return o->AddComponent<T>();
  }

  void Tap(glm::vec2 at, int pointerId = 0) {
    Press(at, pointerId);
    Release(at, pointerId);
  }
  void Press(glm::vec2 at, int pointerId = 0) { Route({pointerId, at, true, false}); }
  void Move(glm::vec2 at, int pointerId = 0) { Route({pointerId, at, false, false}); }
  void Release(glm::vec2 at, int pointerId = 0) { Route({pointerId, at, false, true}); }
  void Route(EventSystem::PointerInput input) {
    held_ = {input};
    events->Process(held_);
  }
  // A frame without touches (every touch has ended).
  void Idle() { events->Process({}); }

  Engine engine;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;

 private:
  std::vector<EventSystem::PointerInput> held_;
};

}  // namespace platform::testing
