// SingletonAttribute: the per-class settings of a Singleton<T> (whether its object survives scene
// loads, what a second instance does, whether access creates one, and what a destroyed instance
// takes with it). It is a type annotation in the reflection registry, inherited by subclasses:
//
//   THRONG_REFLECT(MenuManager, "VantoraTools.Menus.MenuManager", platform::Behaviour) {
//     SingletonAttribute(KeepAcrossScenesMode::Enable, MultipleInstanceMode::Replace,
//                        AutoCreateMode::Disable, DestroyMode::SceneObject)
//         .AnnotateType(type);
//   }
#pragma once

#include <cstdint>
#include <typeindex>

#include "platform/base/json_io.h"
#include "platform/reflection/type_registry.h"

namespace VantoraTools::Core::DesignPatterns {

enum class KeepAcrossScenesMode : int32_t { Enable = 0, Disable = 1 };
enum class MultipleInstanceMode : int32_t { Replace = 0, Ignore = 1 };
enum class AutoCreateMode : int32_t { Enable = 0, Disable = 1 };
enum class DestroyMode : int32_t { Component = 0, SceneObject = 1 };

class SingletonAttribute {
 public:
  // The annotation's name in the registry; its arguments are the four fields by name, as integers.
  static constexpr const char* kAnnotation = "SingletonAttribute";

  // The defaults are also what a class without the annotation gets.
  constexpr explicit SingletonAttribute(
      KeepAcrossScenesMode keepAcrossScenes = KeepAcrossScenesMode::Enable,
      MultipleInstanceMode multipleInstance = MultipleInstanceMode::Ignore,
      AutoCreateMode autoCreate = AutoCreateMode::Enable,
      DestroyMode destroy = DestroyMode::Component)
      : keepAcrossScenes(keepAcrossScenes),
        multipleInstance(multipleInstance),
        autoCreate(autoCreate),
        destroy(destroy) {}

  constexpr KeepAcrossScenesMode KeepAcrossScenes() const { return keepAcrossScenes; }
  constexpr MultipleInstanceMode MultipleInstance() const { return multipleInstance; }
  constexpr AutoCreateMode AutoCreate() const { return autoCreate; }
  constexpr DestroyMode Destroy() const { return destroy; }
  bool operator==(const SingletonAttribute&) const = default;

  platform::Json ToJson() const;
  // Puts this annotation on the class being registered.
  template <class C>
  void AnnotateType(platform::TypeBuilder<C>& type) const {
    type.AnnotateType(kAnnotation, ToJson());
  }

  // The annotation of `type` or of its nearest annotated base (depth first, in base order); the
  // defaults when there is none. A malformed annotation is logged as an error naming the class and
  // read as the defaults.
  static SingletonAttribute Of(const platform::TypeInfo* type);
  static SingletonAttribute Of(std::type_index type);

 private:
  KeepAcrossScenesMode keepAcrossScenes;
  MultipleInstanceMode multipleInstance;
  AutoCreateMode autoCreate;
  DestroyMode destroy;
};

}  // namespace VantoraTools::Core::DesignPatterns
