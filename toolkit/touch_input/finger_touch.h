// FingerTouch: the record of one finger in contact, from its press to its release, as the touch
// manager hands it to its listeners. A plain value; the manager owns the live records.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace VantoraTools::TouchInput {

struct FingerTouch {
  int32_t id = 0;            // the platform's finger id
  glm::vec2 current{0.0f};   // screen pixels, origin lower-left
  glm::vec2 previous{0.0f};  // at the end of the previous frame
  glm::vec2 start{0.0f};     // where the press began
  float holdDuration = 0;    // seconds of game time since the press
  bool isOverUI = false;     // the finger is over a UI element

  glm::vec2 delta() const { return current - previous; }
  glm::vec2 diff() const { return current - start; }
};

}  // namespace VantoraTools::TouchInput
