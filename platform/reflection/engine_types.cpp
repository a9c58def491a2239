// Registrations of the scene model's own classes, which content and handles name. The bases are
// registered abstract: content creates their subclasses only.
#include "platform/reflection/type_registry.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

THRONG_REFLECT(platform::Object, "platform.Object") {
  type.Abstract();
}
THRONG_REFLECT(platform::SceneObject, "platform.SceneObject", platform::Object) {}
THRONG_REFLECT(platform::Component, "platform.Component", platform::Object) {
  type.Abstract();
}
THRONG_REFLECT(platform::Behaviour, "platform.Behaviour", platform::Component) {
  type.Abstract();
}
THRONG_REFLECT(platform::Asset, "platform.Asset", platform::Object) {
  type.Abstract();
}
