#include "platform/input/queued_input_source.h"

namespace platform {

void QueuedInputSource::Poll(const PollContext& at, std::vector<PointerEvent>& out) {
  while (head_ < queue_.size() && queue_[head_].time <= at.now) out.push_back(queue_[head_++]);
  // Drop what was handed out once that is most of the buffer, so it does not grow without end.
  if (head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
  } else if (head_ > 64 && head_ * 2 > queue_.size()) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

void QueuedInputSource::Clear() {
  queue_.clear();
  head_ = 0;
}

}  // namespace platform
