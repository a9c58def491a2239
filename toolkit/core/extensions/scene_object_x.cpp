/*
 * Copies registered fields between components, pushes a layer down a transform tree, and hands a
 * container's children to deferred destruction.
 */
#include "toolkit/core/extensions/scene_object_x.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"

namespace VantoraTools::Core::Extensions {

platform::Component* ComponentX::CopyFieldsOf(platform::Component& comp,
                                              const platform::Component& other) {
  const platform::TypeRegistry& registry = platform::TypeRegistry::Global();
  const platform::TypeInfo* type = registry.TypeOf(comp);
  // Compares type pointers, so a derived class against its base is refused; both casts below rely
  // on sharing one type's layout.
  if (!type || type != registry.TypeOf(other)) return nullptr;
  // References keep pointing where the original's do.
  const platform::CopyContext context;
  void* dst = type->Cast(comp);
  const void* src = type->Cast(other);
  for (const platform::FieldInfo* field : type->AllFields()) {
    if (!field->copy) continue;
    // Caught per field, so one failure doesn't stop the rest; comp can end up partly updated and
    // is still returned.
    try {
      field->copy(dst, src, context);
    } catch (const std::exception&) {
      platform::Log::Error("GetCopyOf error");
    }
  }
  return &comp;
}

void SceneObjectX::SetLayer(platform::SceneObject& sceneObject, int layer, bool recursively) {
  sceneObject.layer = layer;
  if (!recursively) return;
  for (platform::Transform* child : sceneObject.transform().children())
    SetLayer(child->gameObject(), layer, true);
}

std::vector<platform::Transform*> TransformX::GetOnlyChildren(
    const platform::Transform& container) {
  // Returned by value, so SafeDestroyChildren walks a snapshot that doesn't depend on the
  // container's child list staying unchanged.
  return container.children();
}

void TransformX::SafeDestroyChildren(platform::Transform& container, bool forceImmediate) {
  for (platform::Transform* child : GetOnlyChildren(container))
    ObjectX::SafeDestroy(&child->gameObject(), forceImmediate);
}

}  // namespace VantoraTools::Core::Extensions
