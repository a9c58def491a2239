/*
 * Makes live object trees from two kinds of original: a checked template, or an object already in
 * a scene. Both paths create the copy first and end in Finish, which places, renames and activates
 * it. A template is built by the content builder from its JSON, while a live object is copied here
 * in passes: list the tree, refuse unregistered components, create objects and components, then
 * copy fields. A refused copy is logged and returned as null, so callers must test the result.
 */
#include "platform/content/template.h"

#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/internal/object_builder.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/scene.h"

THRONG_REFLECT(platform::Template, "platform.Template", platform::Asset) {
  type.Abstract();
}

namespace platform {

Template::Template() = default;
Template::~Template() = default;

// Looks at the root's components alone, not those of its children, and accepts derived types
// through IsA. Without a shadow the answer is false.
bool Template::RootHas(const TypeInfo& type) const {
  if (!shadow_) return false;
  for (const TypeInfo* c : shadow_->components)
    if (TypeRegistry::Global().IsA(*c, type)) return true;
  return false;
}

// The tree, file and database are set before the check because CheckTemplate works on the template
// itself and fills its shadow. A ContentError from it passes to the caller, and the half-made
// template is freed.
std::unique_ptr<Template> Template::FromJson(Json tree, std::string file, AssetDatabase& database) {
  auto t = std::make_unique<Template>();
  t->tree_ = std::move(tree);
  t->file_ = std::move(file);
  t->database_ = &database;
  content::CheckTemplate(*t, database);
  return t;
}

namespace {

// Where the copy's root goes. With world false, position and rotation are ignored and the root
// keeps the local placement it was built with.
struct Placement {
  bool world = false;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
};

// Activation comes last, so whatever it runs sees the final placement and name. It is skipped
// while callbacks are suspended or when the root is inactive in its hierarchy. Only the root is
// renamed, and the suffix adds up: copying "Crate(Clone)" gives "Crate(Clone)(Clone)".
SceneObject* Finish(SceneObject* root, const Placement& placement) {
  if (placement.world) {
    root->transform().SetPosition(placement.position);
    root->transform().SetRotation(placement.rotation);
  }
  root->SetName(root->name() + "(Clone)");
  BehaviourLifecycle& lifecycle = root->scenes().lifecycle();
  if (!lifecycle.callbacksSuspended() && root->activeInHierarchy()) lifecycle.Activate(*root);
  return root;
}

SceneObject* CopyTemplate(const Template& original, Transform* parent, const Placement& placement) {
  SceneObject* root = nullptr;
  try {
    // A template without a database of its own falls back to the global one.
    AssetDatabase& db = original.database() ? *original.database() : Assets();
    root = content::BuildTemplate(original, parent, nullptr, db);
  } catch (const ContentError& e) {
    Log::Error(std::string("Instantiate refused: ") + e.what());
    return nullptr;
  }
  return Finish(root, placement);
}

// Walks up the parents, putting each name in front, so Rig under Main Camera gives "Main
// Camera/Rig".
std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

SceneObject* CopyLive(SceneObject& original, Transform* parent, const Placement& placement) {
  SceneManager& scenes = original.scenes();
  TypeRegistry& registry = TypeRegistry::Global();
  // The original's tree, taken before anything is made (the parent may lie inside it).
  struct Item {
    SceneObject* from;
    int parent;  // index in items, -1 for the root
  };
  // Filled breadth first while being walked, hence the index loop: push_back may move the items. A
  // root A with children B and C, and D under B, gives A(-1), B(0), C(0), D(1). A parent's index
  // is always lower than its child's, which the creation loop relies on.
  std::vector<Item> items{{&original, -1}};
  for (size_t i = 0; i < items.size(); ++i)
    for (Transform* child : items[i].from->transform().children())
      items.push_back({&child->gameObject(), static_cast<int>(i)});
  // Every component is checked before the first object is created, so a refusal leaves the scene
  // as it was.
  for (const Item& item : items)
    for (auto& c : item.from->components()) {
      const Component& component = *c;
      const TypeInfo* type = registry.TypeOf(component);
      if (!type || !type->factory) {
        Log::Error("Instantiate refused: '" + PathOf(*item.from) + "' has a component (" +
                   detail::TypeNameOf(typeid(component)) +
                   ") that is not registered as a creatable type");
        return nullptr;
      }
    }

  SceneObject* root = nullptr;
  {
    // Lasts only to the end of this block. Finish must run after it, or it would find callbacks
    // suspended and leave the copy inactive.
    SuspendedCallbacks suspend(scenes.lifecycle());
    CopyContext context;
    struct Pair {
      const Component* from;
      Component* to;
      const TypeInfo* type;
    };
    std::vector<Pair> pairs;
    std::vector<SceneObject*> made(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      const SceneObject& from = *items[i].from;
      // The root goes under the requested parent, if there is one; any other item goes under the
      // copy of its own parent, already made because parents come first in items.
      Transform* into = items[i].parent < 0 ? parent : &made[items[i].parent]->transform();
      SceneObject* copy =
          scenes.CreateObject(from.name(), into ? into->gameObject().scene() : nullptr);
      if (into) copy->transform().SetParent(into, false);
      made[i] = copy;
      copy->SetActive(from.activeSelf());
      copy->layer = from.layer;
      copy->tag = from.tag;
      copy->transform().SetLocalPosition(from.transform().localPosition());
      copy->transform().SetLocalRotation(from.transform().localRotation());
      copy->transform().SetLocalScale(from.transform().localScale());
      // Objects, and components below, are recorded from original to copy, so the field pass can
      // redirect references that point inside the tree.
      context.copies[&from] = copy;
      for (auto& c : from.components()) {
        const TypeInfo* type = registry.TypeOf(*c);
        std::unique_ptr<Object> object = type->factory();
        auto* component = dynamic_cast<Component*>(object.get());
        object.release();
        copy->AddComponent(std::unique_ptr<Component>(component));
        if (auto* b = dynamic_cast<Behaviour*>(component))
          b->SetEnabled(static_cast<const Behaviour&>(*c).enabled());
        context.copies[c.get()] = component;
        pairs.push_back({c.get(), component, type});
      }
    }
    // Every copy exists: now the fields, with references into the tree moved to the copies.
    for (const Pair& pair : pairs) {
      // The field copiers take untyped addresses, so both components are first cast to the type
      // the fields were registered for.
      void* to = pair.type->Cast(*pair.to);
      const void* from = pair.type->Cast(*pair.from);
      for (const FieldInfo* field : pair.type->authoredFields()) field->copy(to, from, context);
    }
    root = made[0];
  }
  Placement place = placement;
  // Local values alone would misplace a copy without a parent if the original has one: an original
  // at local x 2 under a parent at x 10, with no rotation or scale, stands at world x 12, and so
  // must the copy. Scale is not adjusted and stays the original's local scale.
  if (!parent && !place.world) {
    place.world = true;
    place.position = original.transform().position();
    place.rotation = original.transform().rotation();
  }
  return Finish(root, place);
}

}  // namespace

SceneObject* Instantiate(const Template& original, Transform* parent) {
  return CopyTemplate(original, parent, {});
}

SceneObject* Instantiate(const Template& original, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent) {
  return CopyTemplate(original, parent, {true, position, rotation});
}

SceneObject* Instantiate(SceneObject& original, Transform* parent) {
  return CopyLive(original, parent, {});
}

SceneObject* Instantiate(SceneObject& original, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent) {
  return CopyLive(original, parent, {true, position, rotation});
}

namespace detail {
// The component test applies only when a template was found and a root component is asked for; a
// null rootComponent accepts any template.
const Template* TemplateFromJson(const Json& in, const TypeInfo* rootComponent, LoadContext& c) {
  const TypeInfo& templateType = *TypeRegistry::Global().TypeOf<Template>();
  auto* t = static_cast<const Template*>(AssetFromJson(in, templateType, c));
  if (t && rootComponent && !t->RootHas(*rootComponent))
    c.FailReference("template " + QuoteText(t->assetPath()) + " has no " + rootComponent->fullName +
                    " on its root");
  return t;
}
}  // namespace detail

}  // namespace platform
