// Object templates and copies. A template is an asset holding an authored object tree; Instantiate
// builds a live copy of it, or of a live object, with the engine's callbacks held back until every
// object, component and field of the copy is in place (then creation and enable callbacks run, as
// for a loaded scene).
//
// Template file (assets/<path>.json), one object node at the top:
//   {"name": "Gate", "active": true, "layer": 0, "tag": "Untagged",
//    "position": [x, y, z], "rotation": [x, y, z] (euler degrees) or [x, y, z, w],
//    "scale": [x, y, z],
//    "components": [{"type": "Full.Type.Name", "enabled": true, "fields": {"speed": 2.5}}],
//    "children": [ <object node>, ... ]}
// A child node may instead be an instance of another template:
//   {"template": "gates/Gate", "name": ..., "position": ...,
//    (any of the members above; components and children are added)
//    "overrides": [{"path": "Model", "component": "Full.Type.Name", "enabled": false,
//                   "fields": {...}}]}
// References inside a template name objects by path from the template's root ("" is the root,
// "Crowd/Leader" a descendant; the first child of a name wins); inside a nested instance its own
// references stay relative to its own root, while overrides and added parts use the outer paths.
// A template is checked completely when it is loaded (types, fields, values, reference targets,
// nested templates, no template containing itself), so copying a loaded template does not fail.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/json_io.h"
#include "platform/reflection/field_codec.h"
#include "platform/scene/asset.h"
#include "platform/scene/scene_object.h"

namespace platform {

class AssetDatabase;
namespace content {
struct ShadowNode;
struct TemplateAccess;
struct NodeReadings;
struct NodeReadingsDeleter {
  void operator()(NodeReadings* readings) const;
};
}  // namespace content

class Template : public Asset {
 public:
  Template();
  ~Template() override;
  // The authored tree, as read from the file.
  const Json& tree() const { return tree_; }
  // The file it came from, for messages.
  const std::string& file() const { return file_; }
  // Where each value of the tree stands in the file (empty for a tree made in code).
  const JsonPlaces& places() const { return places_; }
  // The database it was loaded through (its nested templates come from there).
  AssetDatabase* database() const { return database_; }
  // Whether the template's root carries a component that is a `type`.
  bool RootHas(const TypeInfo& type) const;

  // Reads and checks a template tree that is not an asset file (tests, tools); the caller owns
  // it. Throws ContentError naming `file` and the place. Nested templates and assets are loaded
  // through `database`.
  static std::unique_ptr<Template> FromJson(Json tree, std::string file, AssetDatabase& database);

 private:
  friend class AssetDatabase;
  friend struct content::TemplateAccess;
  Json tree_;
  JsonPlaces places_;
  std::string file_;
  AssetDatabase* database_ = nullptr;  // where its nested templates come from
  std::unique_ptr<content::ShadowNode> shadow_;
  // What copies read from the tree's nodes, kept from the first copy on (see object_builder).
  mutable std::unique_ptr<content::NodeReadings, content::NodeReadingsDeleter> readings_;
};

// ----- Copies ----------------------------------------------------------------------------
// Each returns the copy's root, or null (with a logged error) when the copy is refused; nothing
// of a refused copy is left behind. With a parent, the copy becomes its child keeping the
// original's local placement; without, a root of the active scene. The copy's root is named after
// the original with "(Clone)" appended. Creation and enable callbacks of the copy run before the
// call returns (unless callbacks are suspended by an outer build, which then runs them).

SceneObject* Instantiate(const Template& original, Transform* parent = nullptr);
// At the given world position and rotation.
SceneObject* Instantiate(const Template& original, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent = nullptr);
// Copies a live object and its subtree: every serialised field of every component; references
// that point inside the copied tree point to the copy, references outside stay as they were.
// Without a parent the copy sits at the original's world position and rotation.
SceneObject* Instantiate(SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(SceneObject& original, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent = nullptr);

// Finds in `copy` (a copy of original.gameObject()) the component that corresponds to `original`.
template <class T>
T* ComponentOfCopy(const T& original, SceneObject& copy) {
  const auto& from = original.gameObject().components();
  for (size_t i = 0; i < from.size() && i < copy.components().size(); ++i)
    if (from[i].get() == &original) return dynamic_cast<T*>(copy.components()[i].get());
  return copy.GetComponent<T>();
}

// Copies the object a component sits on and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T& original, Transform* parent = nullptr) {
  SceneObject* copy = Instantiate(original.gameObject(), parent);
  return copy ? ComponentOfCopy<T>(original, *copy) : nullptr;
}

// ----- Typed template references -------------------------------------------------------

// A field that names a template whose root carries a T (a component type, or SceneObject for any
// template): authored as {"template": "path"}; the check at load refuses a template without a T.
template <class T>
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(const Template* asset) : asset_(asset) {}
  const Template* asset() const { return asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  bool operator==(const TemplateRef&) const = default;

 private:
  const Template* asset_ = nullptr;
};

// Copies the template and returns the copy root's T (null when refused).
template <class T>
T* Instantiate(const TemplateRef<T>& ref, Transform* parent = nullptr) {
  if (!ref) return nullptr;
  SceneObject* copy = Instantiate(*ref.asset(), parent);
  if (!copy) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>)
    return copy;
  else
    return copy->GetComponent<T>();
}

namespace detail {
const Template* TemplateFromJson(const Json& in, const TypeInfo* rootComponent, LoadContext& c);
}

template <class T>
struct FieldCodec<TemplateRef<T>> {
  static std::string TypeName() { return "Template<" + detail::TypeNameOf(typeid(T)) + ">"; }
  static void FromJson(TemplateRef<T>& out, const Json& in, LoadContext& c) {
    const TypeInfo* root = nullptr;
    if constexpr (!std::is_same_v<T, SceneObject>) root = &detail::RequireType(typeid(T), c);
    out = TemplateRef<T>(detail::TemplateFromJson(in, root, c));
  }
  static Json ToJson(const TemplateRef<T>& v) {
    return v ? Json{{"template", v.asset()->assetPath()}} : Json(nullptr);
  }
};

}  // namespace platform
