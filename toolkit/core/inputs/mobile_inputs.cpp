/*
 * Rebuilds the static pointer state from nothing on every tick; a touch, when there is one, hides
 * the mouse for that frame.
 */
#include "toolkit/core/inputs/mobile_inputs.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace VantoraTools::Core::Inputs {

void MobileInputs::Clear() {
  down = false;
  hold = false;
  up = false;
  position = glm::vec2(0.0f);
}

void MobileInputs::Tick() {
  Clear();
  const platform::Input& input = platform::engine().input();
  if (input.touchCount() > 0) {
    const platform::Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
      case platform::TouchPhase::Began:
        down = true;
        hold = true;
        break;
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Canceled:
        up = true;
        break;
      default:
        hold = true;
        break;
    }
    position = touch.position;
    return;
  }
  const bool pressed = input.GetMouseButtonDown(0);
  const bool held = input.GetMouseButton(0);
  const bool released = input.GetMouseButtonUp(0);
  // An idle mouse keeps the cleared position (0, 0), wherever the cursor is.
  if (!pressed && !held && !released) return;
  down = pressed;
  hold = held;
  // When released and held are both true, hold wins and up stays false, so the two exclude each
  // other as in the touch branch.
  up = released && !held;
  position = glm::vec2(input.mousePosition());
}

}  // namespace VantoraTools::Core::Inputs
