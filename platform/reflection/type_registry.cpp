/*
 * Stores the registered type and enum records and answers lookups by full name or C++ type.
 * Registration only files a record and queues its body. The first type query runs Finalize, which
 * links each queued type to its bases, runs the queued bodies that fill in fields and methods,
 * then works out flags and authored field order. The record methods use the owner's cast to turn
 * an Object into the raw pointer that the stored accessors expect. Enums skip the queue and are
 * usable as soon as they are added.
 */
#include "platform/reflection/type_registry.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/base/log.h"

namespace platform {

// The unique_ptr vectors own the records; the maps hold plain pointers into them. The name maps
// are ordered, so listings come out by full name, and std::less<> lets them be searched with a
// string_view.
struct TypeRegistry::State {
  std::vector<std::unique_ptr<TypeInfo>> types;  // stable addresses
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::map<std::string, TypeInfo*, std::less<>> byName;
  // Bases are kept as C++ types because a base may be registered after the classes derived from
  // it; Finalize turns them into TypeInfo pointers.
  std::unordered_map<const TypeInfo*, std::vector<std::type_index>> baseTypes;
  std::vector<std::pair<TypeInfo*, std::function<void(TypeInfo&)>>> pending;

  std::vector<std::unique_ptr<EnumInfo>> enums;
  std::unordered_map<std::type_index, EnumInfo*> enumByType;
  std::map<std::string, EnumInfo*, std::less<>> enumByName;

  bool finalizing = false;
};

namespace {

// Cuts after the last '.' or '+': "VantoraTools.Menus.Menu+States" gives "States". A name with
// neither is returned whole.
std::string LastPart(std::string_view fullName) {
  const size_t at = fullName.find_last_of(".+");
  return std::string(at == std::string_view::npos ? fullName : fullName.substr(at + 1));
}

template <class T>
const T* FindAnnotationIn(const std::vector<Annotation>& list, std::string_view name) {
  for (const Annotation& a : list)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace

// ----- Records ---------------------------------------------------------------------------

Json FieldInfo::Read(const Object& target) const {
  // The owner is the type that declared the field, so an inherited field is read through a pointer
  // to the base part of the object, which is what toJson casts from void*.
  const void* self = owner ? owner->Cast(target) : nullptr;
  if (!self) {
    Log::Assert("FieldInfo::Read: the object is not a " + (owner ? owner->fullName : "?") +
                " (field '" + name + "')");
    return nullptr;
  }
  return toJson(self);
}

void FieldInfo::Write(Object& target, const Json& value, LoadContext& context) const {
  void* self = owner ? owner->Cast(target) : nullptr;
  // Fail does not return, so fromJson never receives a null self.
  if (!self) context.Fail("the object is not a " + (owner ? owner->fullName : "?"));
  fromJson(self, value, context);
}

void FieldInfo::Write(Object& target, const Json& value) const {
  LoadContext context((owner ? owner->fullName : std::string("?")) + "." + name);
  context.referrerField = name;
  Write(target, value, context);
}

const Annotation* FieldInfo::FindAnnotation(std::string_view annotation) const {
  return FindAnnotationIn<Annotation>(annotations, annotation);
}

Json MethodInfo::Invoke(Object& target, const std::vector<Json>& args) const {
  const std::string label = (owner ? owner->fullName : std::string("?")) + "." + name;
  LoadContext context(label);
  // Only a surplus is refused here. Too few arguments are allowed, since ArgumentOrDefault later
  // fills them in or fails for the parameter concerned.
  if (args.size() > params.size())
    context.Fail("takes " + std::to_string(params.size()) + " arguments, " +
                 std::to_string(args.size()) + " given");
  void* self = owner ? owner->Cast(target) : nullptr;
  if (!self) context.Fail("the object is not a " + (owner ? owner->fullName : "?"));
  return invoke(*this, self, args, context);
}

const Annotation* MethodInfo::FindAnnotation(std::string_view annotation) const {
  return FindAnnotationIn<Annotation>(annotations, annotation);
}

// When several names share a value, the first registered wins. The view points into this record's
// names.
std::string_view EnumInfo::NameOf(int64_t value) const {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == value) return names[i];
  return {};
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view valueName) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == valueName) return values[i];
  return std::nullopt;
}

namespace {
// This type first, then its bases depth first in base order; each type once.
void CollectTypes(const TypeInfo& type, std::vector<const TypeInfo*>& out) {
  // A base reached by two paths is kept at its first position: if D has bases B and C, both
  // deriving from A, the result is D, B, A, C.
  if (std::find(out.begin(), out.end(), &type) != out.end()) return;
  out.push_back(&type);
  for (const TypeInfo* base : type.baseTypes()) CollectTypes(*base, out);
}
}  // namespace

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  CollectTypes(*this, chain);
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t : chain)
    for (const FieldInfo& f : t->fields) out.push_back(&f);
  return out;
}

std::vector<const MethodInfo*> TypeInfo::AllMethods() const {
  std::vector<const TypeInfo*> chain;
  CollectTypes(*this, chain);
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t : chain)
    for (const MethodInfo& m : t->methods) out.push_back(&m);
  return out;
}

// Own fields are searched before the bases, so a field here hides a base's field of the same name,
// whereas AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  for (const TypeInfo* base : baseTypes())
    if (const FieldInfo* f = base->FindField(fieldName)) return f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const MethodInfo& m : methods)
    if (m.name == methodName) return &m;
  for (const TypeInfo* base : baseTypes())
    if (const MethodInfo* m = base->FindMethod(methodName)) return m;
  return nullptr;
}

const Annotation* TypeInfo::FindAnnotation(std::string_view annotation) const {
  return FindAnnotationIn<Annotation>(annotations, annotation);
}

// ----- Registry --------------------------------------------------------------------------

TypeRegistry::TypeRegistry() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because the unique_ptr to it cannot be destroyed from the
// header's forward declaration.
TypeRegistry::~TypeRegistry() = default;

// Built on the first call, so registrars running during static start-up can use it whatever order
// their files are initialised in.
TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::AddType(detail::TypeRegistration r) {
  State& s = *state_;
  // Either key clashing is enough to refuse, and this is tested before anything is stored, so a
  // refused registration leaves no partial record.
  if (s.byType.count(r.type) || s.byName.count(r.fullName)) {
    Log::Error("Type registry: '" + r.fullName + "' is registered twice; the second is ignored");
    return;
  }
  auto info = std::make_unique<TypeInfo>();
  info->fullName = r.fullName;
  info->name = LastPart(r.fullName);
  info->type = r.type;
  info->factory = std::move(r.factory);
  info->cast = std::move(r.cast);
  info->isPlainStruct = !r.isObject;
  // Taken before the move below empties info; the maps and the queue refer to the record by this
  // pointer.
  TypeInfo* raw = info.get();
  s.types.push_back(std::move(info));
  s.byType.emplace(r.type, raw);
  s.byName.emplace(r.fullName, raw);
  s.baseTypes[raw] = std::move(r.bases);
  s.pending.emplace_back(raw, std::move(r.build));
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
  State& s = *state_;
  if (s.enumByType.count(type) || s.enumByName.count(info.fullName)) {
    Log::Error("Type registry: enum '" + info.fullName +
               "' is registered twice; the second is "
               "ignored");
    return;
  }
  info.name = LastPart(info.fullName);
  auto owned = std::make_unique<EnumInfo>(std::move(info));
  s.enumByType.emplace(type, owned.get());
  s.enumByName.emplace(owned->fullName, owned.get());
  s.enums.push_back(std::move(owned));
}

void TypeRegistry::Finalize() const {
  State& s = *state_;
  // A registration body may query the registry and so come back here. The queue is already empty
  // by then, and the flag covers a body that has also registered a new type, which then waits for
  // a later query.
  if (s.pending.empty() || s.finalizing) return;
  s.finalizing = true;
  // Bases first, so that every type's ancestors are known before the flags are worked out.
  auto pending = std::move(s.pending);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before bodies can
  // add to it.
  s.pending.clear();
  for (auto& [info, build] : pending) {
    std::vector<const TypeInfo*>& resolved = info->baseTypes_;
    for (std::type_index base : s.baseTypes[info]) {
      auto it = s.byType.find(base);
      if (it == s.byType.end()) {
        // The type stays registered without this base, so IsA and the inherited member lookups do
        // not see it.
        Log::Error("Type registry: a base of '" + info->fullName + "' is not registered");
        continue;
      }
      resolved.push_back(it->second);
      info->bases.push_back(it->second->fullName);
    }
  }
  // Runs after the linking loop, so a body can already look up inherited members. A body may also
  // clear the factory through Abstract().
  for (auto& [info, build] : pending)
    if (build) build(*info);
  // Either stays null when its class is not registered, and the matching flag is then false for
  // the whole batch.
  const TypeInfo* component = nullptr;
  const TypeInfo* asset = nullptr;
  if (auto it = s.byName.find("platform.Component"); it != s.byName.end()) component = it->second;
  if (auto it = s.byName.find("platform.Asset"); it != s.byName.end()) asset = it->second;
  s.finalizing = false;
  for (auto& [info, build] : pending) {
    // IsA is inclusive, so platform.Component itself is flagged as a component too.
    info->isComponent = component && IsA(*info, *component);
    info->isAsset = asset && IsA(*info, *asset);
  }
  // Every type's, since a late registration may add a base's fields to known types.
  for (auto& info : s.types) {
    std::vector<const TypeInfo*> chain;
    CollectTypes(*info, chain);
    // The list holds pointers into the fields vectors, which can move their elements as they grow,
    // so it is rebuilt only after this batch's bodies have run.
    info->authoredFields_.clear();
    // CollectTypes puts the type itself first, so walking backwards puts it last: a chain of Menu,
    // Behaviour, Component gives Component's fields, then Behaviour's, then Menu's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (const FieldInfo& f : (*it)->fields)
        if (f.serialised) info->authoredFields_.push_back(&f);
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
  Finalize();
  auto it = state_->byName.find(fullName);
  return it == state_->byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  Finalize();
  auto it = state_->byType.find(type);
  return it == state_->byType.end() ? nullptr : it->second;
}

// typeid gives the exact run-time class. An unregistered subclass of a registered class therefore
// yields null, not its base.
const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
  return Find(typeid(object));
}

std::string TypeRegistry::FullNameOf(const Object& object) const {
  const TypeInfo* t = TypeOf(object);
  return t ? t->fullName : std::string();
}

// Compares records by address and follows the linked bases. It does not call Finalize, which
// itself uses it once the links are in place.
bool TypeRegistry::IsA(const TypeInfo& type, const TypeInfo& base) const {
  if (&type == &base) return true;
  for (const TypeInfo* b : type.baseTypes())
    if (IsA(*b, base)) return true;
  return false;
}

bool TypeRegistry::IsSubclassOf(std::string_view derived, std::string_view base) const {
  const TypeInfo* d = Find(derived);
  const TypeInfo* b = Find(base);
  return d && b && d != b && IsA(*d, *b);
}

std::vector<const TypeInfo*> TypeRegistry::ConcreteSubclassesOf(std::string_view base) const {
  std::vector<const TypeInfo*> out;
  const TypeInfo* b = Find(base);
  if (!b) return out;
  // Find above has already finalized the registry, so factories cleared by Abstract() are seen as
  // null here. Plain structs have no factory and drop out as well.
  for (auto& [name, info] : state_->byName)
    if (info != b && info->factory && IsA(*info, *b)) out.push_back(info);
  return out;
}

std::vector<const TypeInfo*> TypeRegistry::AllTypes() const {
  Finalize();
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : state_->byName) out.push_back(info);
  return out;
}

// No Finalize is needed, because AddEnum stores a complete record.
const EnumInfo* TypeRegistry::FindEnum(std::string_view fullName) const {
  auto it = state_->enumByName.find(fullName);
  return it == state_->enumByName.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = state_->enumByType.find(type);
  return it == state_->enumByType.end() ? nullptr : it->second;
}

std::vector<const EnumInfo*> TypeRegistry::AllEnums() const {
  std::vector<const EnumInfo*> out;
  for (auto& [name, info] : state_->enumByName) out.push_back(info);
  return out;
}

// ----- Method helpers --------------------------------------------------------------------

namespace detail {

std::vector<ParamInfo> MakeParams(const std::string& method, std::vector<std::string> names,
                                  std::vector<std::string> types, std::vector<Json> defaults) {
  if (!names.empty() && names.size() != types.size())
    Log::Assert("Type registry: method '" + method + "' has " + std::to_string(types.size()) +
                " parameters but " + std::to_string(names.size()) + " names");
  if (defaults.size() > types.size())
    Log::Assert("Type registry: method '" + method + "' has more defaults than parameters");
  std::vector<ParamInfo> params(types.size());
  // Defaults belong to the last parameters: with 3 types and 2 defaults this is 1, so parameter 1
  // takes defaults[0] and parameter 2 takes defaults[1]. The min keeps the unsigned subtraction
  // from wrapping round when there are too many defaults.
  const size_t firstDefault = types.size() - std::min(defaults.size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    // Without names the parameters become "arg0", "arg1" and so on; these names appear in argument
    // errors.
    params[i].name = i < names.size() ? names[i] : "arg" + std::to_string(i);
    params[i].typeName = std::move(types[i]);
    if (i >= firstDefault) params[i].defaultValue = std::move(defaults[i - firstDefault]);
  }
  return params;
}

// The index must be within method.params. Never returns, which ArgumentOrDefault relies on before
// it dereferences an empty default.
void FailArgument(const MethodInfo& method, size_t index, std::string_view what,
                  const LoadContext& context) {
  context.Fail("parameter '" + method.params[index].name + "': " + std::string(what));
}

// Called once per parameter while Invoke converts its arguments. The result refers into args or
// into the method's own record, so it must not outlive them.
const Json& ArgumentOrDefault(const MethodInfo& method, const std::vector<Json>& args, size_t index,
                              LoadContext& context) {
  // Position alone decides: a JSON null passed explicitly counts as given and does not select the
  // default.
  if (index < args.size()) return args[index];
  const ParamInfo& param = method.params[index];
  if (!param.defaultValue) FailArgument(method, index, "missing argument (no default)", context);
  return *param.defaultValue;
}

}  // namespace detail

}  // namespace platform
