// Registration of the engine's trigger colliders, so that the game's object templates (gates,
// blocks, characters) can author them. The engine layer does not register them yet; this file
// goes away once it does, the names staying the same.
#include "platform/physics/collider.h"
#include "platform/reflection/type_registry.h"

THRONG_REFLECT(platform::Collider, "platform.Collider", platform::Component) {
  using C = platform::Collider;
  type.Property<bool>(
      "enabled", [](const C& c) { return c.enabled(); }, [](C& c, bool v) { c.SetEnabled(v); });
  type.Field("isTrigger", &C::isTrigger).Field("center", &C::center);
  type.Abstract();
}

THRONG_REFLECT(platform::BoxCollider, "platform.BoxCollider", platform::Collider) {
  type.Field("size", &platform::BoxCollider::size);
}

THRONG_REFLECT(platform::SphereCollider, "platform.SphereCollider", platform::Collider) {
  type.Field("radius", &platform::SphereCollider::radius);
}

THRONG_REFLECT(platform::CapsuleCollider, "platform.CapsuleCollider", platform::Collider) {
  type.Field("radius", &platform::CapsuleCollider::radius)
      .Field("height", &platform::CapsuleCollider::height)
      .Field("direction", &platform::CapsuleCollider::direction);
}
