// Internal to platform/content: reading object nodes (templates and scenes share the format, see
// template.h), checking a template without building it, and building live trees with every field
// written after every object and component exists. Everything throws ContentError; a build that
// throws has already removed what it made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/reflection/type_registry.h"

namespace platform {

class AssetDatabase;
class Scene;
class SceneObject;
class Template;
class Transform;

namespace content {

// What a check needs to know of a tree that is not built: names, component types, children.
struct ShadowNode {
  std::string name;
  std::vector<const TypeInfo*> components;
  std::vector<std::unique_ptr<ShadowNode>> children;

  std::unique_ptr<ShadowNode> Clone() const;
};

// Checks `tree` (the template `self`, already cached under its path when it comes from a file),
// filling its shadow; loads nested templates and referenced assets through `database`.
void CheckTemplate(Template& self, AssetDatabase& database);

// Builds a copy of the template as a root of `scene` (or a child of `parent`, keeping the
// template's local placement) with the engine's callbacks suspended. Does not activate it.
SceneObject* BuildTemplate(const Template& source, Transform* parent, Scene* scene,
                           AssetDatabase& database);

// Builds the root objects of a scene file ({"objects": [...]}) into `into`.
void BuildScene(const Json& sceneFile, const std::string& file, Scene& into,
                AssetDatabase& database);

// Refuses (ContentError naming the field) a name in the object `fields` that is not an authored
// field of `type`; values are checked when they are written. The one check of field names for
// components and data assets.
void CheckFieldNames(const Json& fields, const TypeInfo& type, LoadContext& context);

// Refuses (ContentError naming the field) `fields` (an object of fields, or null for none) that
// leave out, or set to null, a field of `type` that content must give.
void CheckRequiredFields(const Json* fields, const TypeInfo& type, LoadContext& context);

// Loads the asset `path` from `database` for a field, checking it is a `wanted`.
Asset* LoadAssetFor(AssetDatabase& database, const std::string& path, const TypeInfo& wanted,
                    const LoadContext& context);

}  // namespace content
}  // namespace platform
