#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/engine/engine.h"

namespace platform {

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  engine().physics().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return engine().physics().GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace platform
