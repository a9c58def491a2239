// MobileInputs: the primary pointer of the frame in the simple form overlays want (began, held,
// ended, where). Static state, refreshed by Tick() from the engine's input; whoever draws from it
// calls Tick() once per frame.
#pragma once

#include <glm/vec2.hpp>

namespace VantoraTools::Core::Inputs {

class MobileInputs {
 public:
  static inline bool down = false;  // the primary touch began this frame
  static inline bool hold = false;  // a touch is on the screen (the frame it began included)
  static inline bool up = false;    // the primary touch ended (or was canceled) this frame
  // The primary touch's screen position in pixels (origin lower-left); (0, 0) without a touch.
  static inline glm::vec2 position{0.0f};

  // Clears the flags and the position, then reads the first touch of the frame by its phase.
  // Without touches the mouse's first button and position stand for one.
  static void Tick();
  // Back to no pointer (tests, a new run).
  static void Clear();
};

}  // namespace VantoraTools::Core::Inputs
