/*
 * Keeps the place text that content errors carry, and turns authored references and asset paths
 * into live objects. Scopes lengthen and shorten one string in the context as reading descends,
 * and the Fail methods read it when they throw. A reference passes through ParseReference, then
 * FindInRoots for each loaded scene, then PickTarget, which asks ComponentTypeFor what to look
 * for. Assets come from one program-wide lookup, which must be installed before LoadAsset is
 * called.
 */
#include "platform/reflection/load_context.h"

#include "platform/base/installed.h"
#include "platform/reflection/reference_target.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/asset.h"
#include "platform/scene/scene.h"

namespace platform {

namespace {
// A context may start as "file: " (nothing named yet); the first member then reads "file: name".
bool AtStart(const std::string& where) {
  // The size test comes first because size() - 2 would wrap on a shorter text and compare would
  // throw.
  return where.size() >= 2 && where.compare(where.size() - 2, 2, ": ") == 0;
}
std::string Joined(const std::string& where, std::string_view what) {
  // "scenes/Main.json: " gives "scenes/Main.json: bad", while "value" gives "value: bad".
  return where + (AtStart(where) ? "" : ": ") + std::string(what);
}

// A function-local static is built on first use, so installing a lookup during static start-up
// works in any file order.
AssetLookup& InstalledLookup() {
  static AssetLookup lookup;
  return lookup;
}
}  // namespace

bool InstallAssetLookup(AssetLookup lookup) {
  InstalledLookup() = std::move(lookup);
  return true;
}

LoadContext::Scope::Scope(LoadContext& context, std::string_view segment)
    : context_(context), length_(context.where_.size()) {
  // After "file: ", the segment ".speed" is added as "speed"; an index such as "[0]" stays whole.
  if (AtStart(context_.where_) && !segment.empty() && segment.front() == '.')
    segment.remove_prefix(1);
  context_.where_.append(segment);
}

LoadContext::Scope::~Scope() {
  // Cuts back to the length recorded before the append, so scopes must end in reverse order of
  // their creation.
  context_.where_.resize(length_);
}

// An authored name as messages show it: at most a short excerpt.
static std::string Short(const std::string& name) {
  const std::string quoted = QuoteText(name);
  return quoted.substr(1, quoted.size() - 2);
}

void LoadContext::Fail(std::string_view what) const {
  throw ContentError(Joined(PlaceOf(where_), what));
}

void LoadContext::FailReference(std::string_view what) const {
  std::string message = Joined(PlaceOf(where_), what);
  // The component class is shown only beside a field, as in "(object 'Door', field 'target' of
  // Menu)".
  if (!referrerObject.empty() || !referrerField.empty()) {
    message += " (";
    if (!referrerObject.empty()) message += "object '" + Short(referrerObject) + "'";
    if (!referrerObject.empty() && !referrerField.empty()) message += ", ";
    if (!referrerField.empty()) message += "field '" + Short(referrerField) + "'";
    if (!referrerField.empty() && !referrerComponent.empty()) message += " of " + referrerComponent;
    message += ")";
  }
  throw ContentError(message);
}

Object* LoadContext::ResolveReference(const Json& ref, const TypeInfo& wanted) {
  const ReferenceValue value = ParseReference(ref, *this);
  if (const SceneManager* scenes = Installed<SceneManager>::get()) {
    SceneObject* found = nullptr;
    for (auto& scene : scenes->allScenes()) {
      found = FindInRoots(scene->GetRootGameObjects(), value.path);
      // The first scene holding the path decides: if its object lacks the wanted component,
      // PickTarget fails and later scenes are not tried.
      if (found) break;
    }
    if (found) return PickTarget(*found, value, wanted, *this);
  }
  FailReference("no object at path " + QuoteText(value.path));
}

Asset* LoadContext::LoadAsset(const std::string& path, const TypeInfo& wanted) {
  const AssetLookup& lookup = InstalledLookup();
  if (!lookup)
    FailReference("cannot load asset " + QuoteText(path) + ": no asset lookup is installed");
  Asset* asset = nullptr;
  try {
    asset = &lookup(path);
  } catch (const ContentError& e) {
    // Rethrown with the referrer added; exceptions other than ContentError pass through unchanged.
    FailReference("cannot load asset " + QuoteText(path) + ": " + e.what());
  }
  // The asset codecs downcast with static_cast, which checks nothing at run time, so a wrong type
  // is refused here.
  if (!wanted.IsInstance(*asset))
    FailReference("asset " + QuoteText(path) + " is a " +
                  TypeRegistry::Global().FullNameOf(*asset) + ", not a " + wanted.fullName);
  return asset;
}

// ----- Reference values ------------------------------------------------------------------

ReferenceValue ParseReference(const Json& ref, const LoadContext& context) {
  if (!ref.is_object() || !ref.contains("ref"))
    context.Fail("expected a reference {\"ref\": \"path\"} or null, found " + Excerpt(ref));
  ReferenceValue value;
  for (auto& [key, member] : ref.items()) {
    if (key == "ref") {
      if (!member.is_string()) context.Fail("expected a path text in \"ref\"");
      value.path = member.get<std::string>();
    } else if (key == "component") {
      if (!member.is_string()) context.Fail("expected a type name in \"component\"");
      value.component = member.get<std::string>();
    } else {
      context.Fail("unknown member " + QuoteText(key) +
                   " in a reference (expected \"ref\", \"component\")");
    }
  }
  return value;
}

SceneObject* FindInRoots(const std::vector<SceneObject*>& roots, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* root : roots) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    // "Root/Child/Leaf" hands "Child/Leaf" to Find. A root that matches by name but lacks the rest
    // does not end the search, as a later root may share its name.
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

const TypeInfo* ComponentTypeFor(const ReferenceValue& value, const TypeInfo& wanted,
                                 const LoadContext& context) {
  TypeRegistry& registry = TypeRegistry::Global();
  const TypeInfo* objectType = registry.TypeOf<SceneObject>();
  // Compares addresses, so `wanted` must be the registry's own TypeInfo and not a copy.
  if (&wanted == objectType) {
    if (!value.component.empty())
      context.Fail("a reference to a scene object takes no \"component\"");
    return nullptr;
  }
  if (value.component.empty()) return &wanted;
  const TypeInfo* named = registry.Find(value.component);
  if (!named) context.FailReference("unknown component type " + QuoteText(value.component));
  // IsA is inclusive, so naming the wanted type itself is accepted.
  if (!registry.IsA(*named, wanted))
    context.FailReference("component type " + value.component + " is not a " + wanted.fullName);
  return named;
}

Object* PickTarget(SceneObject& object, const ReferenceValue& value, const TypeInfo& wanted,
                   const LoadContext& context) {
  const TypeInfo* componentType = ComponentTypeFor(value, wanted, context);
  if (!componentType) return &object;
  // IsInstance rests on a dynamic_cast, so a component of a derived class also fits, and the
  // earliest in the object's list wins.
  for (auto& c : object.components())
    if (componentType->IsInstance(*c)) return c.get();
  context.FailReference("object " + QuoteText(value.path) + " has no " + componentType->fullName);
}

}  // namespace platform
