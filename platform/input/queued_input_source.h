// An input source that front-ends push events into as they arrive (window mouse, browser touch).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/input/input_source.h"

namespace platform {

class QueuedInputSource : public InputSource {
 public:
  void Push(const PointerEvent& event) { queue_.push_back(event); }
  void Push(PointerEventKind kind, int fingerId, glm::vec2 position, double time = 0) {
    queue_.push_back({time, kind, fingerId, position});
  }
  // Hands out events in the order they were pushed, up to the first one stamped later than
  // `at.now`, which waits with everything after it.
  void Poll(const PollContext& at, std::vector<PointerEvent>& out) override;

  size_t pending() const { return queue_.size() - head_; }
  void Clear();

 private:
  std::vector<PointerEvent> queue_;
  size_t head_ = 0;  // events before it were handed out
};

}  // namespace platform
