/*
 * Stores singleton settings as the JSON arguments of a type annotation and reads them back. ToJson
 * writes the four modes as integers; Of finds the annotation on a class or its bases and passes
 * each field through ReadMode. The key strings in ToJson and Of must stay identical, because a key
 * that is not found silently gives the default.
 */
#include "toolkit/core/design_patterns/singleton_attribute.h"

#include <string>

#include "platform/base/log.h"

namespace VantoraTools::Core::DesignPatterns {

namespace {

// Looks at the type itself before its bases, so a class's own annotation hides inherited ones.
// `owner` is written only on a match and is the class that carries the annotation, so an error can
// name that class instead of the subclass asked about.
const platform::Annotation* FindInherited(const platform::TypeInfo& type,
                                          const platform::TypeInfo*& owner) {
  if (const platform::Annotation* a = type.FindAnnotation(SingletonAttribute::kAnnotation)) {
    owner = &type;
    return a;
  }
  for (const platform::TypeInfo* base : type.baseTypes())
    if (const platform::Annotation* a = FindInherited(*base, owner)) return a;
  return nullptr;
}

// One field of the annotation: absent means the default; otherwise an integer 0 or 1.
template <class E>
E ReadMode(const platform::Json& args, const char* key, E fallback, const std::string& owner,
           bool& bad) {
  if (!args.is_object() || !args.contains(key)) return fallback;
  const platform::Json& v = args[key];
  // The value is compared as 64 bits before it is narrowed, so 4294967296 is rejected instead of
  // being cut down to 0.
  if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1))
    return static_cast<E>(v.get<int32_t>());
  platform::Log::Error("SingletonAttribute of " + owner + ": '" + key + "' must be 0 or 1, not " +
                       v.dump() + "; the defaults are used");
  bad = true;
  return fallback;
}

}  // namespace

platform::Json SingletonAttribute::ToJson() const {
  return platform::Json{{"keepAcrossScenes", static_cast<int32_t>(keepAcrossScenes)},
                        {"multipleInstance", static_cast<int32_t>(multipleInstance)},
                        {"autoCreate", static_cast<int32_t>(autoCreate)},
                        {"destroy", static_cast<int32_t>(destroy)}};
}

SingletonAttribute SingletonAttribute::Of(const platform::TypeInfo* type) {
  const SingletonAttribute defaults;
  if (!type) return defaults;
  const platform::TypeInfo* owner = nullptr;
  const platform::Annotation* a = FindInherited(*type, owner);
  if (!a) return defaults;
  bool bad = false;
  SingletonAttribute read(
      ReadMode(a->args, "keepAcrossScenes", defaults.keepAcrossScenes, owner->fullName, bad),
      ReadMode(a->args, "multipleInstance", defaults.multipleInstance, owner->fullName, bad),
      ReadMode(a->args, "autoCreate", defaults.autoCreate, owner->fullName, bad),
      ReadMode(a->args, "destroy", defaults.destroy, owner->fullName, bad));
  // One bad field discards the whole annotation: with autoCreate 2 and destroy 1, destroy also
  // falls back to 0. All four fields are read first, so each bad one gets its own log line.
  return bad ? defaults : read;
}

SingletonAttribute SingletonAttribute::Of(std::type_index type) {
  return Of(platform::TypeRegistry::Global().Find(type));
}

}  // namespace VantoraTools::Core::DesignPatterns
