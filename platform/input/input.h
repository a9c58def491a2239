// Touches and the primary pointer, read from one input source per frame.
#pragma once

namespace platform {

class Input {
 public:
  // Reads the source's events up to the given unscaled time.
  void BeginFrame(double unscaledTime) {}
};

}  // namespace platform
