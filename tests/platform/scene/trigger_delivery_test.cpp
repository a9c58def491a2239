// Trigger reports to an object's behaviours stop once a receiver has destroyed the other collider.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// Puts two of these behaviours on one trigger object and lets the first destroy the touching
// object from inside its callback. One engine step must then report a hit to the first and none to
// the second.
struct Eater : Behaviour {
  bool destroyOther = false;
  int hits = 0;
  void OnTriggerEnter(Collider& other) override {
    ++hits;
    if (destroyOther) engine().DestroyImmediate(&other.gameObject());
  }
};

TEST(TriggerDeliveryTest, ReceiversAfterAnImmediateDestroyGetNothing) {
  Log::SetEcho(false);
  Engine engine;
  SceneObject* a = engine.CreateObject("a");
  a->AddComponent<SphereCollider>()->isTrigger = true;
  auto* first = a->AddComponent<Eater>();
  auto* second = a->AddComponent<Eater>();
  first->destroyOther = true;
  SceneObject* b = engine.CreateObject("b");
  b->AddComponent<SphereCollider>();
  // The raw pointer b dangles once the object is destroyed, so survival is checked through a
  // handle.
  Handle<SceneObject> bAlive(b);
  engine.Step(0.02f);
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 0);
  EXPECT_FALSE(bAlive);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
