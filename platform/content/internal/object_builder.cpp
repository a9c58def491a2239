/*
 * Turns JSON object trees into live objects, and checks template trees without making any.
 * CheckTemplate expands a tree into shadow nodes, which hold just names, component types and
 * children, then tries the field values against them. BuildTemplate and BuildScene use
 * TreeBuilder: Node makes the objects and components and queues jobs, and WriteFields fills the
 * fields once the whole tree exists, so a reference may point at a later object. Checking and
 * building share the node readers and one stack of templates being expanded; builds also keep what
 * they read from a template's nodes for the next copy.
 */
#include "platform/content/internal/object_builder.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <optional>
#include <unordered_map>

#include "platform/base/installed.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/reflection/reference_target.h"
#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform::content {

namespace {

// ----- Reading nodes ---------------------------------------------------------------------

struct NodeProps {
  // Strings and arrays are pointers into the JSON node, so the node must outlive this struct; a
  // null pointer or empty optional means the member was not given and the object keeps its value.
  const std::string* name = nullptr;
  std::optional<bool> active;
  std::optional<int32_t> layer;
  const std::string* tag = nullptr;
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
  const Json* components = nullptr;
  const Json* children = nullptr;
  const Json* overrides = nullptr;
  const std::string* templatePath = nullptr;
};

const Json* RequireArray(const Json& value, LoadContext& c) {
  if (!value.is_array()) c.Fail("expected an array, found " + Excerpt(value));
  return &value;
}

// Takes members in whatever order they come and refuses unknown ones, so a misspelt name cannot
// pass silently. Nothing is created here, which lets the check and the build share it.
NodeProps ReadNode(const Json& node, LoadContext& c) {
  if (!node.is_object()) c.Fail("expected an object node, found " + Excerpt(node));
  NodeProps p;
  for (auto& [key, value] : node.items()) {
    auto scope = c.Member(key);
    if (key == "name") {
      if (!value.is_string()) c.Fail("expected a text, found " + Excerpt(value));
      p.name = &value.get_ref<const std::string&>();
    } else if (key == "active") {
      p.active = ReadBool(value, c.where());
    } else if (key == "layer") {
      const int32_t layer = ReadInt32(value, c.where());
      if (layer < 0 || layer > 31) c.Fail("expected a layer from 0 to 31, found " + Excerpt(value));
      p.layer = layer;
    } else if (key == "tag") {
      if (!value.is_string()) c.Fail("expected a text, found " + Excerpt(value));
      p.tag = &value.get_ref<const std::string&>();
    } else if (key == "position") {
      glm::vec3 v;
      FieldCodec<glm::vec3>::FromJson(v, value, c);
      p.position = v;
    } else if (key == "rotation") {
      glm::quat q;
      // Three numbers are taken as Euler angles, so [0, 90, 0] goes through EulerToQuat, while [0,
      // 0, 0, 1] and anything else is left to the quaternion codec to read or refuse.
      if (value.is_array() && value.size() == 3) {
        glm::vec3 euler;
        FieldCodec<glm::vec3>::FromJson(euler, value, c);
        q = EulerToQuat(euler);
      } else {
        FieldCodec<glm::quat>::FromJson(q, value, c);
      }
      p.rotation = q;
    } else if (key == "scale") {
      glm::vec3 v;
      FieldCodec<glm::vec3>::FromJson(v, value, c);
      p.scale = v;
    } else if (key == "components") {
      p.components = RequireArray(value, c);
    } else if (key == "children") {
      p.children = RequireArray(value, c);
    } else if (key == "overrides") {
      p.overrides = RequireArray(value, c);
    } else if (key == "template") {
      if (!value.is_string()) c.Fail("expected a template path, found " + Excerpt(value));
      p.templatePath = &value.get_ref<const std::string&>();
    } else {
      c.Fail("unknown member " + QuoteText(key) +
             " (expected name, active, layer, tag, position, rotation, scale, components, "
             "children, or template with overrides)");
    }
  }
  // Waits for the end of the loop because "overrides" may be read before "template".
  if (p.overrides && !p.templatePath)
    c.Fail("\"overrides\" belong to a template instance (a node with \"template\")");
  return p;
}

// The factory test matters because the builder calls type->factory without looking again.
// Overrides do not come through here, so they may name an abstract type.
const TypeInfo& RequireComponentType(const std::string& name, LoadContext& c) {
  const TypeInfo* type = TypeRegistry::Global().Find(name);
  if (!type) c.FailReference("unknown component type " + QuoteText(name));
  if (!type->isComponent) c.FailReference(name + " is not a component type");
  if (!type->factory) c.FailReference(name + " is abstract: content cannot create it");
  return *type;
}

struct ComponentEntry {
  const TypeInfo* type = nullptr;
  std::optional<bool> enabled;
  const Json* fields = nullptr;
};

}  // namespace

// Also a guarantee for later steps: CheckFields and ReadOverride dereference FindField(key)
// without a null test because each name has passed here.
void CheckFieldNames(const Json& fields, const TypeInfo& type, LoadContext& c) {
  if (!fields.is_object()) c.Fail("expected an object of fields, found " + Excerpt(fields));
  for (auto& [key, value] : fields.items()) {
    const FieldInfo* field = type.FindField(key);
    if (!field || !field->serialised) {
      auto scope = c.Member(key);
      c.referrerField = key;
      c.FailReference("unknown field " + QuoteText(key) + " of " + type.fullName);
    }
  }
}

// A null `fields` means the content has no "fields" member, so each required field counts as
// missing. The text in `required` both marks the field and gives the reason shown in the message.
void CheckRequiredFields(const Json* fields, const TypeInfo& type, LoadContext& c) {
  for (const FieldInfo* field : type.authoredFields()) {
    if (field->required.empty()) continue;
    const Json* value = nullptr;
    if (fields && fields->is_object())
      if (auto it = fields->find(field->name); it != fields->end()) value = &*it;
    if (value && !value->is_null()) continue;
    std::optional<LoadContext::Scope> scope;
    // A null value has a place in the file, so the message points at the field itself; for an
    // absent field it stays at the surrounding place.
    if (value) scope.emplace(c, "." + field->name);
    c.referrerField = field->name;
    c.FailReference(std::string(value ? "null for " : "missing ") + "field " +
                    QuoteText(field->name) + " of " + type.fullName +
                    ", which content must give (" + field->required + ")");
  }
}

namespace {

ComponentEntry ReadComponent(const Json& entry, LoadContext& c) {
  if (!entry.is_object()) c.Fail("expected a component {\"type\": ...}, found " + Excerpt(entry));
  ComponentEntry out;
  for (auto& [key, value] : entry.items()) {
    auto scope = c.Member(key);
    if (key == "type") {
      if (!value.is_string()) c.Fail("expected a type name, found " + Excerpt(value));
      out.type = &RequireComponentType(value.get<std::string>(), c);
    } else if (key == "enabled") {
      out.enabled = ReadBool(value, c.where());
    } else if (key != "fields") {
      c.Fail("unknown member " + QuoteText(key) + " (expected type, enabled, fields)");
    }
  }
  if (!out.type) c.Fail("missing member \"type\"");
  // Read after the loop because the names can be checked only against the type, which may come
  // later in the entry.
  if (entry.contains("fields")) {
    auto scope = c.Member("fields");
    out.fields = &entry["fields"];
    CheckFieldNames(*out.fields, *out.type, c);
    CheckRequiredFields(out.fields, *out.type, c);
  } else {
    CheckRequiredFields(nullptr, *out.type, c);
  }
  return out;
}

struct OverrideEntry {
  std::string path;
  const TypeInfo* component = nullptr;
  std::optional<bool> enabled;
  const Json* fields = nullptr;
};

OverrideEntry ReadOverride(const Json& entry, LoadContext& c) {
  if (!entry.is_object()) c.Fail("expected an override {\"path\": ...}, found " + Excerpt(entry));
  OverrideEntry out;
  for (auto& [key, value] : entry.items()) {
    auto scope = c.Member(key);
    if (key == "path") {
      if (!value.is_string()) c.Fail("expected a path text, found " + Excerpt(value));
      out.path = value.get<std::string>();
    } else if (key == "component") {
      if (!value.is_string()) c.Fail("expected a type name, found " + Excerpt(value));
      // No factory is asked for here: an override picks an existing component, so a base class,
      // even an abstract one, can stand for whatever derived component the object carries.
      out.component = TypeRegistry::Global().Find(value.get<std::string>());
      if (!out.component || !out.component->isComponent)
        c.FailReference("unknown component type " + QuoteText(value.get<std::string>()));
    } else if (key == "enabled") {
      out.enabled = ReadBool(value, c.where());
    } else if (key != "fields") {
      c.Fail("unknown member " + QuoteText(key) + " (expected path, component, enabled, fields)");
    }
  }
  if ((out.fields = entry.contains("fields") ? &entry["fields"] : nullptr)) {
    auto scope = c.Member("fields");
    if (!out.component) c.Fail("fields need a \"component\" to write to");
    CheckFieldNames(*out.fields, *out.component, c);
    // An override may leave a required field as the instance has it, but not clear it.
    for (auto& [key, value] : out.fields->items())
      if (value.is_null() && !out.component->FindField(key)->required.empty()) {
        const Json only = Json::object({{key, nullptr}});
        CheckRequiredFields(&only, *out.component, c);
      }
  }
  if (out.enabled && !out.component) c.Fail("\"enabled\" needs a \"component\"");
  return out;
}

bool IsRootPath(std::string_view path) {
  return path.empty() || path == ".";
}

// The scope root has the empty path, so its child Arm is "Arm", not "/Arm", and Hand below it is
// "Arm/Hand".
std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// The nested templates whose structure is being expanded, to refuse a template inside itself.
std::vector<const Template*>& ExpandingTemplates() {
  // Shared by checks and builds, because expanding one template can load and check another, which
  // must see the ones already open above it.
  static std::vector<const Template*> stack;
  return stack;
}

// Ties the pop to scope exit, so a ContentError thrown in mid-expansion cannot leave a template on
// the stack and make later uses look recursive.
struct ExpandGuard {
  explicit ExpandGuard(const Template* t) { ExpandingTemplates().push_back(t); }
  ~ExpandGuard() { ExpandingTemplates().pop_back(); }
};

const Template& LoadNestedTemplate(AssetDatabase& db, const std::string& path, LoadContext& c) {
  const TypeInfo& templateType = *TypeRegistry::Global().TypeOf<Template>();
  // The cast holds because LoadAssetFor fails for an asset that is not a Template. A template
  // still being loaded comes back from the cache as the same pointer, which is what the search
  // below compares.
  auto* nested = static_cast<Template*>(LoadAssetFor(db, path, templateType, c));
  auto& stack = ExpandingTemplates();
  if (std::find(stack.begin(), stack.end(), nested) != stack.end())
    c.FailReference("template " + QuoteText(path) + " contains itself");
  return *nested;
}

// ----- Checking (nothing built) ----------------------------------------------------------

const ShadowNode* FindShadow(const ShadowNode& root, std::string_view path) {
  // An empty path is the root itself. Otherwise the walk takes one name at a time: "Arm/Hand"
  // takes the child Arm, leaves "Hand", takes that and leaves nothing, which ends the loop. Of
  // several children with one name the first wins.
  if (IsRootPath(path)) return &root;
  const ShadowNode* at = &root;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const ShadowNode* next = nullptr;
    for (auto& child : at->children)
      if (child->name == name) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

class CheckContext : public LoadContext {
 public:
  CheckContext(std::string where, AssetDatabase& db) : LoadContext(std::move(where)), db_(db) {}
  const ShadowNode* scope = nullptr;

  Object* ResolveReference(const Json& ref, const TypeInfo& wanted) override {
    // Success also returns null, since there is no object to hand out; a fault leaves by
    // exception.
    const ReferenceValue value = ParseReference(ref, *this);
    const ShadowNode* node = scope ? FindShadow(*scope, value.path) : nullptr;
    if (!node) FailReference("no object at path " + QuoteText(value.path));
    const TypeInfo* componentType = ComponentTypeFor(value, wanted, *this);
    if (!componentType) return nullptr;
    TypeRegistry& registry = TypeRegistry::Global();
    for (const TypeInfo* c : node->components)
      if (registry.IsA(*c, *componentType)) return nullptr;
    FailReference("object " + QuoteText(value.path) + " has no " + componentType->fullName);
  }
  Asset* LoadAsset(const std::string& path, const TypeInfo& wanted) override {
    return LoadAssetFor(db_, path, wanted, *this);
  }

 private:
  AssetDatabase& db_;
};

// A set of field values to check once the whole tree is known. The pointers lead into the
// template's JSON and the shadow tree, so both must stay in place until CheckFields has run.
struct CheckJob {
  const TypeInfo* type;
  const Json* fields;
  std::string where;
  std::string objectPath;
  const ShadowNode* scope;
};

// Expand must finish before CheckFields: a reference may name an object that stands later in the
// tree, and the components it has are known only after expansion.
class TemplateChecker {
 public:
  explicit TemplateChecker(AssetDatabase& db) : db_(db) {}

  // Fills `out` from `node`; `scope` is the root that references in this part resolve against;
  // parentPath is null for that root.
  void Expand(const Json& node, const std::string& where, const std::string* parentPath,
              ShadowNode& out, const ShadowNode*& scope) {
    CheckContext c(where, db_);
    NodeProps p = ReadNode(node, c);
    if (p.templatePath) {
      auto member = c.Member("template");
      const Template& nested = LoadNestedTemplate(db_, *p.templatePath, c);
      ExpandGuard guard(&nested);
      // The instance starts as a copy of the nested template's structure, to which the node's own
      // components and children are then added. The nested template's fields are not queued again,
      // as its own check covers them.
      out = std::move(*TemplateShadowClone(nested, c));
    }
    if (p.name) out.name = *p.name;
    if (!scope) scope = &out;
    const std::string path = parentPath ? JoinPath(*parentPath, out.name) : "";
    c.referrerObject = Label(path);
    if (p.components) {
      for (size_t i = 0; i < p.components->size(); ++i) {
        auto s1 = c.Member("components");
        auto s2 = c.Index(i);
        ComponentEntry e = ReadComponent((*p.components)[i], c);
        out.components.push_back(e.type);
        if (e.fields)
          jobs_.push_back({e.type, e.fields, c.where() + ".fields", Label(path), scope});
      }
    }
    if (p.children) {
      for (size_t i = 0; i < p.children->size(); ++i) {
        auto child = std::make_unique<ShadowNode>();
        Expand((*p.children)[i], where + ".children[" + std::to_string(i) + "]", &path, *child,
               scope);
        out.children.push_back(std::move(child));
      }
    }
    if (p.overrides) {
      // Comes after the children so that an override path can also reach objects the instance node
      // itself adds; Node keeps the same order.
      for (size_t i = 0; i < p.overrides->size(); ++i) {
        auto s1 = c.Member("overrides");
        auto s2 = c.Index(i);
        OverrideEntry e = ReadOverride((*p.overrides)[i], c);
        const ShadowNode* target = FindShadow(out, e.path);
        if (!target) c.FailReference("no object at path " + QuoteText(e.path) + " in the instance");
        if (e.component) {
          bool has = false;
          for (const TypeInfo* t : target->components)
            has = has || TypeRegistry::Global().IsA(*t, *e.component);
          if (!has)
            c.FailReference("object " + QuoteText(e.path) + " has no " + e.component->fullName);
        }
        // References in an override resolve from the tree that holds the instance, not from the
        // nested template's root, hence the outer `scope`.
        if (e.fields)
          jobs_.push_back(
              {e.component, e.fields, c.where() + ".fields", Label(JoinPath(path, e.path)), scope});
      }
    }
  }

  // Reads every value into a scratch value of its field's type, so values and references are
  // checked without making any component.
  void CheckFields() {
    for (const CheckJob& job : jobs_) {
      CheckContext c(job.where, db_);
      c.scope = job.scope;
      c.referrerObject = job.objectPath;
      for (auto& [key, value] : job.fields->items()) {
        auto scope = c.Member(key);
        c.referrerField = key;
        c.referrerComponent = job.type->fullName;
        job.type->FindField(key)->check(value, c);
      }
    }
  }

 private:
  std::string Label(const std::string& path) const { return path.empty() ? "(root)" : path; }
  static std::unique_ptr<ShadowNode> TemplateShadowClone(const Template& t, LoadContext& c);

  AssetDatabase& db_;
  std::vector<CheckJob> jobs_;
};

// What a copy reads from one node of a template: the same for every copy, so it is read on the
// first and kept by the template (the template was checked in full when it was loaded; a node is
// kept only once it was read without fault). Places are the ones messages name.
// A field to write and its authored value.
struct FieldValue {
  const FieldInfo* field;
  const Json* value;
};
using FieldValues = std::vector<FieldValue>;

// The fields of `fields` (an object of a `type`'s fields) in the type's registration order, the
// order they are written in whatever the file's order: a setter may rely on earlier fields.
FieldValues FieldsInWritingOrder(const TypeInfo& type, const Json& fields) {
  FieldValues out;
  for (const FieldInfo* field : type.authoredFields())
    if (auto it = fields.find(field->name); it != fields.end()) out.push_back({field, &*it});
  return out;
}

struct NodeReading {
  // Entry i of componentWhere and componentFields belongs to component i, and the override lists
  // match in the same way. The JSON pointers inside lead into the template's own tree, so a
  // reading is good just as long as that tree stands unchanged.
  NodeProps props;
  std::vector<ComponentEntry> components;
  std::vector<std::string> componentWhere;  // "<node>.components[i]"
  std::vector<FieldValues> componentFields;
  std::vector<std::string> childWhere;  // "<node>.children[i]"
  std::vector<OverrideEntry> overrides;
  std::vector<std::string> overrideWhere;  // "<node>.overrides[i]"
  std::vector<FieldValues> overrideFields;
};

}  // namespace

// Keyed by the node's address in the template's tree. An unordered_map does not move its elements
// when it grows, which matters because nested Node calls add readings while outer calls and queued
// jobs still point at theirs.
struct NodeReadings {
  std::unordered_map<const Json*, NodeReading> nodes;
};

void NodeReadingsDeleter::operator()(NodeReadings* readings) const {
  delete readings;
}

namespace {

// The readings a template keeps (made on first use).
NodeReadings& ReadingsOf(const Template& t);

// ----- Building --------------------------------------------------------------------------

struct BuildScope {
  // A template's scope uses `root` and a scene's uses `roots`; reference paths start below the
  // root in the first case and are looked up among the root objects in the second.
  SceneObject* root = nullptr;                       // a template's root
  const std::vector<SceneObject*>* roots = nullptr;  // a scene's roots
};

class TreeContext : public LoadContext {
 public:
  TreeContext(std::string where, AssetDatabase& db) : LoadContext(std::move(where)), db_(db) {}
  const BuildScope* scope = nullptr;

  Object* ResolveReference(const Json& ref, const TypeInfo& wanted) override {
    const ReferenceValue value = ParseReference(ref, *this);
    SceneObject* found = nullptr;
    if (scope && scope->root) {
      if (IsRootPath(value.path)) {
        found = scope->root;
      } else if (Transform* t = scope->root->transform().Find(value.path)) {
        found = &t->gameObject();
      }
    } else if (scope && scope->roots) {
      found = FindInRoots(*scope->roots, value.path);
    }
    if (!found) FailReference("no object at path " + QuoteText(value.path));
    return PickTarget(*found, value, wanted, *this);
  }
  Asset* LoadAsset(const std::string& path, const TypeInfo& wanted) override {
    return LoadAssetFor(db_, path, wanted, *this);
  }

 private:
  AssetDatabase& db_;
};

// Serves two lists: in jobs_ it is a set of fields to write, in built_ a component to check at the
// end, with `fields` null.
struct BuildJob {
  Component* component;
  const TypeInfo* type;
  const Json* fields;
  std::string where;
  SceneObject* object;
  const BuildScope* scope;
  // The fields in writing order, when a template's kept reading has them (else found in `fields`).
  const FieldValues* ordered = nullptr;
};

// Call Node for each root, then WriteFields, then Keep. Until Keep runs, the destructor treats the
// build as failed and destroys the recorded roots, so an exception at any step takes them away
// again.
class TreeBuilder {
 public:
  // `top` is the parent the built roots go under (null: roots of a scene).
  TreeBuilder(SceneManager& scenes, AssetDatabase& db, Transform* top)
      : scenes_(scenes), db_(db), top_(top) {}

  ~TreeBuilder() {
    // Still holding roots means the build failed: remove everything it made.
    for (auto& handle : made_)
      if (SceneObject* o = handle.get()) scenes_.lifecycle().DestroyImmediate(o);
  }

  // `owner` is the template whose tree holds `node` (null for a scene file): its readings of the
  // node are used when it has them, and made when not.
  SceneObject* Node(const Json& node, const std::string& where, Transform* parent, Scene* scene,
                    const BuildScope* scope, bool isScopeRoot, const Template* owner) {
    TreeContext c(where, db_);
    const NodeReading* kept = nullptr;
    if (owner) {
      auto& nodes = ReadingsOf(*owner).nodes;
      if (auto it = nodes.find(&node); it != nodes.end()) kept = &it->second;
    }
    NodeReading fresh;
    if (!kept) fresh.props = ReadNode(node, c);
    const NodeProps& p = kept ? kept->props : fresh.props;
    SceneObject* object = nullptr;
    if (p.templatePath) {
      auto member = c.Member("template");
      const Template& nested = LoadNestedTemplate(db_, *p.templatePath, c);
      ExpandGuard guard(&nested);
      // Kept open until the fields are written, which may fail in the nested template's file.
      placed_.push_back(
          std::make_unique<JsonPlacesScope>(nested.file(), nested.tree(), nested.places()));
      // A nested template gets its own scope, so its references stay within this instance even
      // when the outer tree has objects of the same names.
      scopes_.push_back({});
      BuildScope* nestedScope = &scopes_.back();
      object = Node(nested.tree(), nested.file() + ": (root)", parent, scene, nestedScope, true,
                    &nested);
      nestedScope->root = object;
      // Without a name in its root node the instance takes the asset's: one of "props/Crate" is
      // called "Crate". A name in the instance node replaces it further down.
      if (!nested.tree().contains("name")) object->SetName(nested.name());
    } else {
      object = scenes_.CreateObject(p.name ? *p.name : std::string("GameObject"),
                                    parent ? parent->gameObject().scene() : scene);
      if (parent) object->transform().SetParent(parent, false);
      // Deeper objects hang below a recorded one, so the roots are enough for the destructor.
      if (parent == top_) made_.emplace_back(object);
    }
    if (isScopeRoot && !p.templatePath && scope && !scope->roots)
      const_cast<BuildScope*>(scope)->root = object;
    if (p.name) object->SetName(*p.name);
    // Messages name the object; a kept reading cannot fail, so the path is made only for the
    // faults that remain possible.
    auto failAt = [&](const std::string& place, const std::string& what) {
      TreeContext at(place, db_);
      at.referrerObject = PathOf(*object, scope);
      at.FailReference(what);
    };
    if (!kept) c.referrerObject = PathOf(*object, scope);
    // Writes just what the node gives. On an instance these values come after those of the nested
    // template, so one that gives a position alone keeps the template's scale, rotation, tag and
    // layer.
    if (p.active) object->SetActive(*p.active);
    if (p.layer) object->layer = *p.layer;
    if (p.tag) object->tag = *p.tag;
    Transform& t = object->transform();
    if (p.position) t.SetLocalPosition(*p.position);
    if (p.rotation) t.SetLocalRotation(*p.rotation);
    if (p.scale) t.SetLocalScale(*p.scale);
    if (p.components) {
      for (size_t i = 0; i < p.components->size(); ++i) {
        if (!kept) {
          auto s1 = c.Member("components");
          auto s2 = c.Index(i);
          fresh.components.push_back(ReadComponent((*p.components)[i], c));
          fresh.componentWhere.push_back(c.where());
          const ComponentEntry& read = fresh.components.back();
          fresh.componentFields.push_back(
              read.fields ? FieldsInWritingOrder(*read.type, *read.fields) : FieldValues{});
        }
        const ComponentEntry& e = kept ? kept->components[i] : fresh.components[i];
        const std::string& at = kept ? kept->componentWhere[i] : fresh.componentWhere[i];
        std::unique_ptr<Object> made = e.type->factory();
        auto* component = dynamic_cast<Component*>(made.get());
        if (!component) LoadContext(at).Fail(e.type->fullName + " did not make a component");
        // Released only after the cast has succeeded; until then `made` still owns the object and
        // frees it if Fail throws.
        made.release();
        object->AddComponent(std::unique_ptr<Component>(component));
        // Has an effect on behaviours alone; for any other component the value is read and then
        // ignored.
        if (e.enabled)
          if (auto* b = component->AsBehaviour()) b->SetEnabled(*e.enabled);
        // `ordered` points into a kept reading only. A fresh one is moved or dropped when Node
        // returns, before the job runs, so WriteFields works the order out again for it.
        if (e.fields)
          jobs_.push_back({component, e.type, e.fields, at + ".fields", object, scope,
                           kept ? &kept->componentFields[i] : nullptr});
        // Recorded with or without fields, because a type's built check must see components that
        // content left at their defaults too.
        built_.push_back({component, e.type, nullptr, at, object, scope});
      }
    }
    if (p.children) {
      if (!kept) fresh.childWhere.reserve(p.children->size());
      for (size_t i = 0; i < p.children->size(); ++i) {
        if (!kept) fresh.childWhere.push_back(where + ".children[" + std::to_string(i) + "]");
        Node((*p.children)[i], kept ? kept->childWhere[i] : fresh.childWhere[i], &t, scene, scope,
             false, owner);
      }
    }
    if (p.overrides) {
      for (size_t i = 0; i < p.overrides->size(); ++i) {
        if (!kept) {
          auto s1 = c.Member("overrides");
          auto s2 = c.Index(i);
          fresh.overrides.push_back(ReadOverride((*p.overrides)[i], c));
          fresh.overrideWhere.push_back(c.where());
          const OverrideEntry& read = fresh.overrides.back();
          fresh.overrideFields.push_back(
              read.fields ? FieldsInWritingOrder(*read.component, *read.fields) : FieldValues{});
        }
        const OverrideEntry& e = kept ? kept->overrides[i] : fresh.overrides[i];
        const std::string& at = kept ? kept->overrideWhere[i] : fresh.overrideWhere[i];
        SceneObject* target = object;
        if (!IsRootPath(e.path)) {
          Transform* found = t.Find(e.path);
          if (!found) failAt(at, "no object at path " + QuoteText(e.path) + " in the instance");
          target = &found->gameObject();
        }
        // A path alone asks no more than that the object exists.
        if (!e.component) continue;
        Component* component = nullptr;
        // The first match in component order takes the override when several components fit the
        // named type.
        for (auto& comp : target->components())
          if (e.component->IsInstance(*comp)) {
            component = comp.get();
            break;
          }
        if (!component)
          failAt(at, "object " + QuoteText(e.path) + " has no " + e.component->fullName);
        if (e.enabled)
          if (auto* b = component->AsBehaviour()) b->SetEnabled(*e.enabled);
        // Queued after the jobs of the nested template, so the override is written last and wins:
        // a template speed of 3 is written first, then the override's 5.
        if (e.fields)
          jobs_.push_back({component, e.component, e.fields, at + ".fields", target, scope,
                           kept ? &kept->overrideFields[i] : nullptr});
      }
    }
    // Comes last because the move empties `fresh`, which `p` refers to on a first reading. A throw
    // above skips it, so a half-read node is not kept.
    if (owner && !kept) ReadingsOf(*owner).nodes.emplace(&node, std::move(fresh));
    return object;
  }

  // The second pass: every object and component exists, so references resolve.
  void WriteFields() {
    // The jobs of one object come one after the other: its path (for messages) is made once.
    const SceneObject* pathObject = nullptr;
    const BuildScope* pathScope = nullptr;
    std::string path;
    FieldValues ordered;  // the fields of a job without a kept order
    for (const BuildJob& job : jobs_) {
      TreeContext c(job.where, db_);
      c.scope = job.scope;
      if (job.object != pathObject || job.scope != pathScope) {
        pathObject = job.object;
        pathScope = job.scope;
        path = PathOf(*job.object, job.scope);
      }
      c.referrerObject = path;
      // For an override the type may be a base of the component's class; Cast gives the address
      // that the field accessors of that type expect.
      void* self = job.type->Cast(*job.component);
      c.referrerComponent = job.type->fullName;
      const FieldValues& fields =
          job.ordered ? *job.ordered : (ordered = FieldsInWritingOrder(*job.type, *job.fields));
      for (const FieldValue& f : fields) {
        auto scope = c.Member(f.field->name);
        c.referrerField = f.field->name;
        f.field->fromJson(self, *f.value, c);
      }
    }
    // The whole copy is in place: the checks that look at more than one field.
    for (const BuildJob& job : built_) {
      // Climbs from the component's type through the first base at each level, so a check
      // registered on such a base runs for derived types as well. An empty text means the check
      // passed.
      for (const TypeInfo* type = job.type; type;
           type = type->baseTypes().empty() ? nullptr : type->baseTypes().front()) {
        if (!type->builtCheck) continue;
        if (const std::string what = type->builtCheck(*job.component); !what.empty()) {
          TreeContext c(job.where, db_);
          c.referrerObject = PathOf(*job.object, job.scope);
          c.FailReference(what);
        }
      }
    }
  }

  // The build succeeded: the caller keeps what was made.
  void Keep() { made_.clear(); }

  // A deque, because jobs and outer Node calls hold pointers to scopes while nested templates
  // append more; push_back on a deque leaves existing elements in place.
  std::deque<BuildScope> scopes_;

 private:
  static std::string PathOf(const SceneObject& object, const BuildScope* scope) {
    // Collects names upwards and stops at the scope root, which is not named: Hand below Arm gives
    // "Hand", then "Arm/Hand", and the root itself "(root)". A scene scope has no single root, so
    // there the path starts with the root object's name.
    std::string path;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      const SceneObject& o = t->gameObject();
      if (scope && scope->root == &o) return path.empty() ? "(root)" : path;
      path = path.empty() ? o.name() : o.name() + "/" + path;
    }
    return path;
  }

  SceneManager& scenes_;
  AssetDatabase& db_;
  Transform* top_;
  std::vector<BuildJob> jobs_;
  std::vector<BuildJob> built_;  // every component made, in order
  // Handles rather than pointers, so the destructor passes over a root that is already gone.
  std::vector<Handle<SceneObject>> made_;
  std::vector<std::unique_ptr<JsonPlacesScope>> placed_;
};

// The scene model a build goes into: the scene's, else the parent's, else the installed one.
SceneManager& ScenesFor(Scene* scene, Transform* parent) {
  if (scene) return scene->manager();
  if (parent) return parent->gameObject().scenes();
  SceneManager* installed = Installed<SceneManager>::get();
  assert(installed && "No scene model: create a platform::Engine before building content");
  return *installed;
}

}  // namespace

// ----- Shadow nodes and the template check -----------------------------------------------

std::unique_ptr<ShadowNode> ShadowNode::Clone() const {
  // A deep copy, since Expand may rename the copy and add components and children to it, which
  // must not show in the nested template.
  auto copy = std::make_unique<ShadowNode>();
  copy->name = name;
  copy->components = components;
  for (auto& child : children) copy->children.push_back(child->Clone());
  return copy;
}

struct TemplateAccess {
  static NodeReadings& Readings(const Template& t) {
    if (!t.readings_) t.readings_.reset(new NodeReadings);
    return *t.readings_;
  }
  static ShadowNode* Shadow(const Template& t) { return t.shadow_.get(); }
  static void SetShadow(Template& t, std::unique_ptr<ShadowNode> s) { t.shadow_ = std::move(s); }
};

namespace {
NodeReadings& ReadingsOf(const Template& t) {
  return TemplateAccess::Readings(t);
}
}  // namespace

std::unique_ptr<ShadowNode> TemplateChecker::TemplateShadowClone(const Template& t,
                                                                 LoadContext& c) {
  // CheckTemplate stores the shadow once Expand has finished, so null here means the structure is
  // still being worked out.
  const ShadowNode* shadow = TemplateAccess::Shadow(t);
  if (!shadow) c.FailReference("template " + QuoteText(t.assetPath()) + " contains itself");
  return shadow->Clone();
}

void CheckTemplate(Template& self, AssetDatabase& database) {
  // On the stack before expansion starts, so that a node naming this same template, directly or
  // through others, is refused.
  ExpandGuard guard(&self);
  JsonPlacesScope placed(self.file(), self.tree(), self.places());
  auto root = std::make_unique<ShadowNode>();
  root->name = self.name();
  TemplateChecker checker(database);
  // Expand points this at the root node. The jobs keep that address, which survives SetShadow
  // because the move hands over the pointer, not the node.
  const ShadowNode* scope = nullptr;
  checker.Expand(self.tree(), self.file() + ": (root)", nullptr, *root, scope);
  // The structure is known from here on: references to this template from its own fields work.
  TemplateAccess::SetShadow(self, std::move(root));
  checker.CheckFields();
}

SceneObject* BuildTemplate(const Template& source, Transform* parent, Scene* scene,
                           AssetDatabase& database) {
  SceneManager& scenes = ScenesFor(scene, parent);
  SuspendedCallbacks suspend(scenes.lifecycle());
  ExpandGuard guard(&source);
  JsonPlacesScope placed(source.file(), source.tree(), source.places());
  // Declared after `suspend` so that it is destroyed first: if the build fails, its objects are
  // removed while `suspend` is still in force.
  TreeBuilder builder(scenes, database, parent);
  builder.scopes_.push_back({});
  BuildScope* scope = &builder.scopes_.back();
  SceneObject* root =
      builder.Node(source.tree(), source.file() + ": (root)", parent, scene, scope, true, &source);
  if (!source.tree().contains("name")) root->SetName(source.name());
  builder.WriteFields();
  // Must follow WriteFields, which can still throw on a bad value or reference.
  builder.Keep();
  return root;
}

void BuildScene(const Json& sceneFile, const std::string& file, Scene& into,
                AssetDatabase& database) {
  LoadContext c(file + ": ");
  if (!sceneFile.is_object()) c.Fail("expected a scene {\"objects\": [...]}");
  for (auto& [key, value] : sceneFile.items())
    if (key != "objects") {
      auto scope = c.Member(key);
      c.Fail("unknown member " + QuoteText(key) + " (expected objects)");
    }
  auto member = c.Member("objects");
  const Json& objects = RequireMember(sceneFile, "objects", file + ": ");
  RequireArray(objects, c);
  SuspendedCallbacks suspend(into.manager().lifecycle());
  TreeBuilder builder(into.manager(), database, nullptr);
  std::vector<SceneObject*> roots;
  // Holds the address of `roots`, which fills during the loop. References are looked up in
  // WriteFields, after the last root is in, so the first object can refer to the last.
  builder.scopes_.push_back({nullptr, &roots});
  const BuildScope* scope = &builder.scopes_.back();
  for (size_t i = 0; i < objects.size(); ++i)
    roots.push_back(builder.Node(objects[i], file + ": objects[" + std::to_string(i) + "]", nullptr,
                                 &into, scope, false, nullptr));
  builder.WriteFields();
  builder.Keep();
}

Asset* LoadAssetFor(AssetDatabase& database, const std::string& path, const TypeInfo& wanted,
                    const LoadContext& context) {
  Asset* asset = nullptr;
  // A failed load is reported again from the place of the reference with the inner message
  // attached, so a fault deep in a chain of assets names each step that led to it.
  try {
    asset = &database.Load(path);
  } catch (const ContentError& e) {
    context.FailReference("cannot load asset " + QuoteText(path) + ": " + e.what());
  }
  if (!wanted.IsInstance(*asset))
    context.FailReference("asset " + QuoteText(path) + " is a " +
                          TypeRegistry::Global().FullNameOf(*asset) + ", not a " + wanted.fullName);
  return asset;
}

}  // namespace platform::content
