// The reflection registry: every component, asset and authored struct class registers its full
// type name ("VantoraTools.Menus.Menu", "+" before a nested class's name), its direct bases, a
// factory, its authored fields (name, type, read, write, copy, annotations) and the methods the
// inspector may call (parameter names, types, defaults). Enumerations register their value names
// in value order. One registration serves content loading, Instantiate, the singleton start-up
// scans and the in-game inspector.
//
// Registration sits in the class's .cpp, at global scope (outside any namespace block), with the
// class name qualified:
//
//   THRONG_REFLECT(GameManager, "GameManager", platform::Behaviour) {
//     type.Field("state", &GameManager::state)
//         .Field("debug", &GameManager::debug).Annotate("Command", {{"description", "..."}});
//     type.Field("_velocity", &GameManager::_velocity).Private();
//     type.Method("Reset", &GameManager::Reset);
//     type.Method("SetLevel", &GameManager::SetLevel, {"pLevel"}, {Json(0)});  // pLevel = 0
//     type.Property<float>("volume", [](const GameManager& g) { return g.volume(); },
//                          [](GameManager& g, float v) { g.SetVolume(v); });
//   }
//   THRONG_REFLECT_ENUM(GameState, "GameState", "Title", "InGame", "Gameover", "LevelComplete");
//   THRONG_REFLECT_ENUM_VALUES(Flags, "Flags", {"A", 1}, {"B", 4});
//
// A class whose registration names private members puts THRONG_REFLECT_FRIEND; in its body.
// Plain structs (records in lists, nested values) register without bases and without a factory.
// Fields are written (and copied) in registration order, the bases' first; abstract-in-intent
// bases call type.Abstract() so that scans and content never create them. A component field that
// names a template is a TemplateRef<T> or a const Template* (platform/content/template.h).
// The registration bodies run once, when the registry is first queried (after static start-up),
// so registration order across files does not matter; bases are looked up by type then.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/reflection/field_codec.h"
#include "platform/reflection/load_context.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/object.h"

namespace platform {

class TypeInfo;

// An annotation on a type, field or method: a name and its arguments as JSON (by convention an
// object of named arguments, e.g. "Command" with {"description": "..."}
// or {"rangeFloat": [0, 20]}).
struct Annotation {
  std::string name;
  Json args;
};

struct FieldInfo {
  std::string name;
  // "bool", "int", "long", "uint", "float", "double", "string", "Vector2/3/4", "Quaternion",
  // "Color", an enum's or struct's full name, "Handle<Full.Name>", "Asset<Full.Name>",
  // "List<...>", "Callback", or what a custom codec says.
  std::string typeName;
  std::vector<Annotation> annotations;
  bool isPublic = true;    // the inspector lists public fields only
  bool serialised = true;  // authored: read from content and copied by Instantiate
  bool hidden = false;     // authored but not shown to testers
  // Content that makes an object of the owner type must give this field a value (not null);
  // `required` says why, for the refusal ("the crowd walks at this speed").
  std::string required;
  const TypeInfo* owner = nullptr;  // the type that declared it

  // On an object of the owner's type (or a subclass). Read gives the value as content would
  // write it; Write throws ContentError (naming context.where()) for a value that does not fit.
  Json Read(const Object& target) const;
  void Write(Object& target, const Json& value, LoadContext& context) const;
  void Write(Object& target, const Json& value) const;  // a plain context named after the field
  const Annotation* FindAnnotation(std::string_view annotation) const;

  // The same on a raw instance of the owner type (plain structs): `self` points to the owner type.
  std::function<Json(const void* self)> toJson;
  std::function<void(void* self, const Json& value, LoadContext& context)> fromJson;
  std::function<void(void* dst, const void* src, const CopyContext& context)> copy;
  // Reads the value into a scratch value of the field's type, touching no object: how content is
  // checked before anything is built (templates at load).
  std::function<void(const Json& value, LoadContext& context)> check;
};

struct ParamInfo {
  std::string name;
  std::string typeName;
  std::optional<Json> defaultValue;  // empty: the argument is required
};

struct MethodInfo {
  std::string name;
  std::vector<ParamInfo> params;
  std::string returnType;  // "void" when none; "object" when the result cannot be shown as JSON
  std::vector<Annotation> annotations;
  bool isPublic = true;
  const TypeInfo* owner = nullptr;

  // Calls the method on `target` with `args` in parameter order; missing trailing arguments take
  // their defaults. Too many arguments, a missing one without a default, or one that does not
  // convert throws ContentError naming the method and parameter. Returns the result (null for
  // void).
  Json Invoke(Object& target, const std::vector<Json>& args) const;
  const Annotation* FindAnnotation(std::string_view annotation) const;

  std::function<Json(const MethodInfo& self, void* target, const std::vector<Json>& args,
                     LoadContext& context)>
      invoke;
};

struct EnumInfo {
  std::string fullName;
  std::string name;                // last part of the full name
  std::vector<std::string> names;  // in value order
  std::vector<int64_t> values;     // values[i] belongs to names[i]

  // Empty when no name has this value.
  std::string_view NameOf(int64_t value) const;
  std::optional<int64_t> ValueOf(std::string_view valueName) const;
};

class TypeInfo {
 public:
  std::string fullName;            // "VantoraTools.Menus.Menu+States"
  std::string name;                // "States"
  std::vector<std::string> bases;  // direct bases' full names
  // Makes a new instance; null for abstract classes and plain structs.
  std::function<std::unique_ptr<Object>()> factory;
  bool isComponent = false;         // derives from platform.Component
  bool isAsset = false;             // derives from platform.Asset
  bool isPlainStruct = false;       // not an Object: a value inside fields
  std::vector<FieldInfo> fields;    // declared by this type, in registration order
  std::vector<MethodInfo> methods;  // declared by this type, in registration order
  std::vector<Annotation> annotations;
  std::type_index type = typeid(void);

  bool isAbstract() const { return !factory; }
  // This type's own members first, then those of its bases (depth first, in base order).
  std::vector<const FieldInfo*> AllFields() const;
  std::vector<const MethodInfo*> AllMethods() const;
  const FieldInfo* FindField(std::string_view fieldName) const;  // own or inherited
  const MethodInfo* FindMethod(std::string_view methodName) const;
  const Annotation* FindAnnotation(std::string_view annotation) const;
  // Direct bases, registered types only.
  const std::vector<const TypeInfo*>& baseTypes() const { return baseTypes_; }
  // The serialised fields in the order content writes and Instantiate copies them: the bases'
  // first, each type's in registration order (so a field may rely on those registered before it).
  const std::vector<const FieldInfo*>& authoredFields() const { return authoredFields_; }

  // `object` seen as this type (what field accessors take), or null when it is not one.
  void* Cast(Object& object) const { return cast ? cast(object) : nullptr; }
  const void* Cast(const Object& object) const { return Cast(const_cast<Object&>(object)); }
  bool IsInstance(const Object& object) const { return Cast(object) != nullptr; }

  std::function<void*(Object&)> cast;  // dynamic_cast to this type; null for plain structs

  // Asked of each component of this type (or a subclass) that content builds, once every object,
  // component and field of the copy is in place and before any callback runs: a non-empty text
  // refuses the copy, naming the component's place. For checks that need the built tree.
  std::function<std::string(Object& built)> builtCheck;

 private:
  friend class TypeRegistry;
  std::vector<const TypeInfo*> baseTypes_;
  std::vector<const FieldInfo*> authoredFields_;
};

namespace detail {
struct TypeRegistration {
  std::type_index type = typeid(void);
  std::string fullName;
  std::vector<std::type_index> bases;
  std::function<std::unique_ptr<Object>()> factory;
  std::function<void*(Object&)> cast;
  bool isObject = false;
  std::function<void(TypeInfo&)> build;
};
}  // namespace detail

class TypeRegistry {
 public:
  // The one registry of the program; a function-local static, safe to use during start-up.
  static TypeRegistry& Global();

  // --- Queries (the first one runs the registration bodies) ---
  const TypeInfo* Find(std::string_view fullName) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* TypeOf() const {
    return Find(typeid(T));
  }
  // The registered run-time type of `object`; null when its class is not registered.
  const TypeInfo* TypeOf(const Object& object) const;
  // Empty when the class is not registered.
  std::string FullNameOf(const Object& object) const;
  // Strict: a type is not a subclass of itself. Unknown names are subclasses of nothing.
  bool IsSubclassOf(std::string_view derived, std::string_view base) const;
  // Inclusive: the type itself or one of its ancestors.
  bool IsA(const TypeInfo& type, const TypeInfo& base) const;
  // Every registered concrete (factory-bearing) strict subclass of `base`, each once, by full name.
  std::vector<const TypeInfo*> ConcreteSubclassesOf(std::string_view base) const;
  // Every registered type, by full name.
  std::vector<const TypeInfo*> AllTypes() const;

  const EnumInfo* FindEnum(std::string_view fullName) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  template <class E>
  const EnumInfo* EnumOf() const {
    return FindEnum(typeid(E));
  }
  std::vector<const EnumInfo*> AllEnums() const;

  // --- Registration (through the macros) ---
  // A second registration of a type or full name is refused with a logged error.
  void AddType(detail::TypeRegistration registration);
  void AddEnum(std::type_index type, EnumInfo info);

  TypeRegistry();
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  struct State;

 private:
  void Finalize() const;
  std::unique_ptr<State> state_;
};

// ----- Registration builder --------------------------------------------------------------

namespace detail {
std::vector<ParamInfo> MakeParams(const std::string& method, std::vector<std::string> names,
                                  std::vector<std::string> types, std::vector<Json> defaults);
[[noreturn]] void FailArgument(const MethodInfo& method, size_t index, std::string_view what,
                               const LoadContext& context);
const Json& ArgumentOrDefault(const MethodInfo& method, const std::vector<Json>& args, size_t index,
                              LoadContext& context);
}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field, public and authored unless the modifiers below say otherwise. B is C or one of its
  // bases (a member inherited from an unregistered base).
  template <class B, class V>
  requires std::is_base_of_v<B, C> TypeBuilder& Field(std::string fieldName, V B::*member) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.typeName = FieldCodec<V>::TypeName();
    f.owner = &info_;
    f.toJson = [member](const void* self) {
      return FieldCodec<V>::ToJson(static_cast<const C*>(self)->*member);
    };
    f.fromJson = [member](void* self, const Json& value, LoadContext& context) {
      FieldCodec<V>::FromJson(static_cast<C*>(self)->*member, value, context);
    };
    f.copy = [member](void* dst, const void* src, const CopyContext& context) {
      detail::CopyValue(static_cast<C*>(dst)->*member, static_cast<const C*>(src)->*member,
                        context);
    };
    f.check = &CheckValue<V>;
    return AddField(std::move(f));
  }

  // A value reached through a getter and a setter (a property authored like a field); give V
  // explicitly. The setter runs on a live object only (never while content is merely checked).
  template <class V>
  TypeBuilder& Property(std::string fieldName, std::function<V(const C&)> get,
                        std::function<void(C&, V)> set) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.typeName = FieldCodec<V>::TypeName();
    f.owner = &info_;
    f.toJson = [get](const void* self) {
      return FieldCodec<V>::ToJson(get(*static_cast<const C*>(self)));
    };
    f.fromJson = [get, set](void* self, const Json& value, LoadContext& context) {
      V v = get(*static_cast<C*>(self));
      FieldCodec<V>::FromJson(v, value, context);
      set(*static_cast<C*>(self), std::move(v));
    };
    f.copy = [get, set](void* dst, const void* src, const CopyContext& context) {
      V v = get(*static_cast<C*>(dst));
      detail::CopyValue(v, get(*static_cast<const C*>(src)), context);
      set(*static_cast<C*>(dst), std::move(v));
    };
    f.check = &CheckValue<V>;
    return AddField(std::move(f));
  }

  // A method the inspector may list and call. paramNames name the parameters in order; defaults
  // belong to the last parameters (two defaults for three parameters: the second and third).
  template <class B, class R, class... A>
  requires std::is_base_of_v<B, C> TypeBuilder& Method(std::string methodName, R (B::*fn)(A...),
                                                       std::vector<std::string> paramNames = {},
                                                       std::vector<Json> defaults = {}) {
    return AddMethod<R, A...>(
        std::move(methodName), std::move(paramNames), std::move(defaults),
        [fn](C& self, std::decay_t<A>&... args) -> R { return (self.*fn)(args...); });
  }
  template <class B, class R, class... A>
  requires std::is_base_of_v<B, C> TypeBuilder& Method(std::string methodName,
                                                       R (B::*fn)(A...) const,
                                                       std::vector<std::string> paramNames = {},
                                                       std::vector<Json> defaults = {}) {
    return AddMethod<R, A...>(
        std::move(methodName), std::move(paramNames), std::move(defaults),
        [fn](C& self, std::decay_t<A>&... args) -> R { return (self.*fn)(args...); });
  }

  // --- Modifiers of the member added last ---
  TypeBuilder& Annotate(std::string annotation, Json args = Json::object()) {
    LastAnnotations().push_back({std::move(annotation), std::move(args)});
    return *this;
  }
  TypeBuilder&
  Private() {  // not public: the inspector skips a private field, lists a private method
    if (lastIsField_)
      info_.fields.back().isPublic = false;
    else
      info_.methods.back().isPublic = false;
    return *this;
  }
  TypeBuilder& Hidden() {
    info_.fields.back().hidden = true;
    return *this;
  }
  TypeBuilder& NotSerialised() {  // run-time state: neither authored nor copied
    info_.fields.back().serialised = false;
    return *this;
  }
  // Content must give the field a value; `why` ends the refusal of content that leaves it out.
  TypeBuilder& Required(std::string why) {
    info_.fields.back().required = std::move(why);
    return *this;
  }

  // No factory: the class is a base that content never creates directly (abstract in intent).
  TypeBuilder& Abstract() {
    info_.factory = nullptr;
    return *this;
  }

  // An annotation on the type itself.
  TypeBuilder& AnnotateType(std::string annotation, Json args = Json::object()) {
    info_.annotations.push_back({std::move(annotation), std::move(args)});
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  template <class V>
  static void CheckValue(const Json& value, LoadContext& context) {
    if constexpr (std::is_default_constructible_v<V>) {
      V scratch{};
      FieldCodec<V>::FromJson(scratch, value, context);
    }
  }

  TypeBuilder& AddField(FieldInfo f) {
    info_.fields.push_back(std::move(f));
    lastIsField_ = true;
    return *this;
  }
  std::vector<Annotation>& LastAnnotations() {
    return lastIsField_ ? info_.fields.back().annotations : info_.methods.back().annotations;
  }

  template <class R, class... A, class Call>
  TypeBuilder& AddMethod(std::string methodName, std::vector<std::string> paramNames,
                         std::vector<Json> defaults, Call call) {
    MethodInfo m;
    m.name = std::move(methodName);
    m.owner = &info_;
    m.params =
        detail::MakeParams(m.name, std::move(paramNames),
                           {FieldCodec<std::decay_t<A>>::TypeName()...}, std::move(defaults));
    using Result = std::decay_t<R>;
    if constexpr (std::is_void_v<R>)
      m.returnType = "void";
    else if constexpr (Encodable<Result>)
      m.returnType = FieldCodec<Result>::TypeName();
    else
      m.returnType = "object";
    m.invoke = [call](const MethodInfo& method, void* target, const std::vector<Json>& args,
                      LoadContext& context) -> Json {
      return InvokeWith<R, A...>(call, method, *static_cast<C*>(target), args, context,
                                 std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
    lastIsField_ = false;
    return *this;
  }

  template <class R, class... A, class Call, size_t... I>
  static Json InvokeWith(const Call& call, const MethodInfo& method, C& self,
                         const std::vector<Json>& args, LoadContext& context,
                         std::index_sequence<I...>) {
    std::tuple<std::decay_t<A>...> values{};
    (ConvertArgument<std::decay_t<A>>(std::get<I>(values), method, args, I, context), ...);
    if constexpr (std::is_void_v<R>) {
      std::apply([&](auto&... v) { call(self, v...); }, values);
      return nullptr;
    } else {
      decltype(auto) result = std::apply([&](auto&... v) -> R { return call(self, v...); }, values);
      using Result = std::decay_t<R>;
      if constexpr (Encodable<Result>) {
        if constexpr (requires { FieldCodec<Result>::kGenericStruct; })
          if (!detail::IsRegistered(typeid(Result))) return nullptr;
        return FieldCodec<Result>::ToJson(result);
      } else {
        return nullptr;
      }
    }
  }

  template <class V>
  static void ConvertArgument(V& out, const MethodInfo& method, const std::vector<Json>& args,
                              size_t index, LoadContext& context) {
    const Json& value = detail::ArgumentOrDefault(method, args, index, context);
    auto scope = context.Member(method.params[index].name);
    FieldCodec<V>::FromJson(out, value, context);
  }

  TypeInfo& info_;
  bool lastIsField_ = true;
};

namespace detail {
template <class C, class... Bases>
struct TypeRegistrar {
  TypeRegistrar(const char* fullName, void (*build)(TypeBuilder<C>&)) {
    static_assert((std::is_base_of_v<Bases, C> && ...), "a listed base is not a base of the class");
    TypeRegistration r;
    r.type = typeid(C);
    r.fullName = fullName;
    r.bases = {std::type_index(typeid(Bases))...};
    if constexpr (std::is_base_of_v<Object, C>) {
      r.isObject = true;
      r.cast = [](Object& o) -> void* { return dynamic_cast<C*>(&o); };
      if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        r.factory = [] { return std::unique_ptr<Object>(new C()); };
    }
    r.build = [build](TypeInfo& info) {
      TypeBuilder<C> builder(info);
      build(builder);
    };
    TypeRegistry::Global().AddType(std::move(r));
  }
};

template <class E>
struct EnumRegistrar {
  EnumRegistrar(const char* fullName, std::initializer_list<const char*> names) {
    EnumInfo info;
    info.fullName = fullName;
    int64_t value = 0;
    for (const char* n : names) {
      info.names.emplace_back(n);
      info.values.push_back(value++);
    }
    TypeRegistry::Global().AddEnum(typeid(E), std::move(info));
  }
  EnumRegistrar(const char* fullName,
                std::initializer_list<std::pair<const char*, int64_t>> named) {
    EnumInfo info;
    info.fullName = fullName;
    for (auto& [n, v] : named) {
      info.names.emplace_back(n);
      info.values.push_back(v);
    }
    TypeRegistry::Global().AddEnum(typeid(E), std::move(info));
  }
};
}  // namespace detail

}  // namespace platform

#define THRONG_REFLECT_CAT2(a, b) a##b
#define THRONG_REFLECT_CAT(a, b) THRONG_REFLECT_CAT2(a, b)

// Registers Class under FullName with the listed direct bases; the braces that follow are the
// registration body, with `type` a platform::TypeBuilder<Class>&. Global scope only.
#define THRONG_REFLECT(Class, FullName, ...)                                                \
  template <>                                                                               \
  struct platform::Reflector<Class> {                                                       \
    static void Build(::platform::TypeBuilder<Class>& type);                                \
    static inline const ::platform::detail::TypeRegistrar<Class __VA_OPT__(, ) __VA_ARGS__> \
        registrar{FullName, &Build};                                                        \
  };                                                                                        \
  void platform::Reflector<Class>::Build([[maybe_unused]] ::platform::TypeBuilder<Class>& type)

// Registers an enumeration whose values are 0, 1, 2, ... in the order of the names given.
#define THRONG_REFLECT_ENUM(Enum, FullName, ...)                                                \
  static const ::platform::detail::EnumRegistrar<Enum> THRONG_REFLECT_CAT(throngEnumRegistrar_, \
                                                                          __COUNTER__) {        \
    FullName, {                                                                                 \
      __VA_ARGS__                                                                               \
    }                                                                                           \
  }

// Registers an enumeration with explicit values: THRONG_REFLECT_ENUM_VALUES(E, "E", {"A", 1}, ...).
#define THRONG_REFLECT_ENUM_VALUES(Enum, FullName, ...)                                         \
  static const ::platform::detail::EnumRegistrar<Enum> THRONG_REFLECT_CAT(throngEnumRegistrar_, \
                                                                          __COUNTER__) {        \
    FullName, std::initializer_list<std::pair<const char*, int64_t>> {                          \
      __VA_ARGS__                                                                               \
    }                                                                                           \
  }
