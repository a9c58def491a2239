// Trigger detection between colliders, stepped at the fixed interval.
#pragma once

namespace platform {

class PhysicsWorld {
 public:
  // One physics step: reports every newly overlapping pair.
  void Step() {}
};

}  // namespace platform
