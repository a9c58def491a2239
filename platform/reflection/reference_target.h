// Reading reference values ({"ref": "path", "component": "Type"}) and finding what they name in a
// tree of scene objects; shared by the loading contexts of scenes, templates and the inspector.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/reflection/load_context.h"

namespace platform {

class SceneObject;

struct ReferenceValue {
  std::string path;       // names separated by '/'
  std::string component;  // a component type's full name; empty: the first that fits
};

// Throws ContentError (at context.where()) for anything but {"ref": text[, "component": text]}.
ReferenceValue ParseReference(const Json& ref, const LoadContext& context);

// The object at `path` whose first name is one of `roots` (first match at every step), or null.
SceneObject* FindInRoots(const std::vector<SceneObject*>& roots, std::string_view path);

// The component type a reference asks for: null when `wanted` is the scene object type, else
// `wanted` or the named subtype. Unknown or unfitting names are reference errors.
const TypeInfo* ComponentTypeFor(const ReferenceValue& value, const TypeInfo& wanted,
                                 const LoadContext& context);

// `object` itself or its first component of the asked type; a missing one is a reference error.
Object* PickTarget(SceneObject& object, const ReferenceValue& value, const TypeInfo& wanted,
                   const LoadContext& context);

}  // namespace platform
