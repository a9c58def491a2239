// Physics settings reached without naming the engine: the layer collision matrix of the installed
// physics world (the current engine's).
#pragma once

namespace platform {

class Physics {
 public:
  // Stops (or, with ignore false, restores) contacts between colliders of the two layers. Layers
  // outside 0..31 are refused with an error.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace platform
