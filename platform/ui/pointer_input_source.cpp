#include "platform/ui/pointer_input_source.h"

#include "platform/input/input.h"

namespace platform {

// Presses come from the touches (the input reports the mouse as finger 0 too); the default
// pointer follows the primary pointer's position for hover and IsPointerOverGameObject() only,
// so that one press is never routed twice. A canceled touch is left out: it ends without a click.
void GatherPointerInput(const Input& input, std::vector<EventSystem::PointerInput>& out) {
  for (const Touch& touch : input.touches()) {
    if (touch.phase == TouchPhase::Canceled) continue;
    EventSystem::PointerInput p;
    p.pointerId = touch.fingerId;
    p.position = touch.position;
    p.pressedThisFrame = touch.phase == TouchPhase::Began;
    p.releasedThisFrame = touch.phase == TouchPhase::Ended;
    out.push_back(p);
  }
  EventSystem::PointerInput mouse;
  mouse.pointerId = EventSystem::kDefaultPointerId;
  mouse.position = glm::vec2(input.mousePosition());
  out.push_back(mouse);
}

}  // namespace platform
