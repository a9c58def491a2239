// One finger on the screen as the input reports it for the current frame.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, origin at the screen's lower-left corner
  glm::vec2 deltaPosition{0.0f};  // since the previous frame; zero on the frame it began
  float deltaTime = 0.0f;         // unscaled seconds since the previous frame; zero when it began
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;  // 2 and more for quick repeated taps at about the same place
};

}  // namespace platform
