// Where pointer events come from: the window's mouse, the browser's touches, a script. The input
// owns one source and polls it once per frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Clock;
class Screen;

enum class PointerEventKind : int32_t { Down = 0, Move = 1, Up = 2, Cancel = 3 };

struct PointerEvent {
  double time = 0;  // seconds on the clock the source is polled with
  PointerEventKind kind = PointerEventKind::Down;
  int fingerId = 0;          // the mouse and the first finger are 0
  glm::vec2 position{0.0f};  // pixels, origin at the screen's lower-left corner
};

// What the input knows when it polls: the unscaled time, and the game clock and the screen it was
// made with (null when it has none).
struct PollContext {
  double now = 0;
  const Clock* clock = nullptr;
  const Screen* screen = nullptr;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends, in order, the events that happened up to `at.now` and were not returned before.
  virtual void Poll(const PollContext& at, std::vector<PointerEvent>& out) = 0;
};

}  // namespace platform
