// What a field codec needs while it reads authored values or copies live ones: the place being
// read (for messages), the object and field that refer to something, reference resolution inside
// the content being built, asset loading, and the original-to-copy map of an Instantiate.
// Contexts are made by the content loaders (or by TypeRegistry users such as the inspector) and
// live for one load or one copy.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/json_io.h"

namespace platform {

class Object;
class Asset;
class TypeInfo;

// ----- Loading ---------------------------------------------------------------------------

class LoadContext {
 public:
  // `where` starts the place named in messages, e.g. "scenes/Main.json: objects[2]", or
  // "scenes/Main.json: " when nothing inside the file is named yet.
  explicit LoadContext(std::string where = "value") : where_(std::move(where)) {}
  virtual ~LoadContext() = default;

  // The place of the value being read ("scenes/Main.json: objects[2].components[0].fields.speed").
  const std::string& where() const { return where_; }

  // Appends a place segment (".speed", "[3]") for as long as it lives.
  class Scope {
   public:
    Scope(LoadContext& context, std::string_view segment);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& context_;
    size_t length_;
  };
  Scope Member(std::string_view name) { return Scope(*this, "." + std::string(name)); }
  Scope Index(size_t i) { return Scope(*this, "[" + std::to_string(i) + "]"); }

  // Throws ContentError "<where>: <what>".
  [[noreturn]] void Fail(std::string_view what) const;
  // The same, adding " (object '<referrer object>', field '<field>' of <component class>)" when
  // those are known.
  [[noreturn]] void FailReference(std::string_view what) const;

  // Set by the loaders before a field is written, so reference errors name who refers.
  std::string referrerObject;
  std::string referrerField;
  std::string referrerComponent;  // the class holding the field, so a message names the control

  // The object (wanted is the SceneObject type) or component (wanted is a component type) named by
  // a reference value {"ref": "path", "component": "Type"}. The base looks the path up from the
  // root objects of the loaded scenes ("Root/Child"); content builders resolve paths inside the
  // file or template being built. May return null while content is only being checked (nothing
  // is built yet). A missing target is a ContentError naming the referrer.
  virtual Object* ResolveReference(const Json& ref, const TypeInfo& wanted);

  // The shared asset at `path` under the assets folder (without ".json"); throws ContentError
  // naming the referrer when it does not exist, fails to load, or is not a `wanted`.
  virtual Asset* LoadAsset(const std::string& path, const TypeInfo& wanted);

 private:
  std::string where_;
};

// ----- Copying ---------------------------------------------------------------------------

// Maps each object of a copied tree (scene objects and components) to its copy; references to
// anything else are kept as they are.
class CopyContext {
 public:
  std::unordered_map<const Object*, Object*> copies;

  // The copy of `original`, or `original` itself when it is outside the copied tree.
  Object* Remap(Object* original) const {
    auto it = copies.find(original);
    return it == copies.end() ? original : it->second;
  }
};

}  // namespace platform
