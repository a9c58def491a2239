// Runs every active tween once per frame.
#pragma once

namespace platform {

class TweenRunner {
 public:
  void Update(float deltaTime, float unscaledDeltaTime) {}
};

}  // namespace platform
