/*
 * Forwards static calls to the physics world installed at that moment, looked up anew on each
 * call.
 */
#include "platform/physics/physics.h"

#include <cassert>

#include "platform/base/installed.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
PhysicsWorld& World() {
  PhysicsWorld* world = Installed<PhysicsWorld>::get();
  // The assert vanishes when NDEBUG is defined, so a world must be installed before either call.
  assert(world && "No physics world: create a platform::Engine first");
  return *world;
}
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace platform
