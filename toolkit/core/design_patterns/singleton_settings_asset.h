// SingletonSettingsAsset<T>: an authored settings asset of which one instance is loaded by name
// from the shipped resources before the first scene loads (the name comes from the class's
// SingletonSettingsAssetAttribute). SingletonSettingsAsset<> is the non-generic base that the
// start-up scan looks for.
//
//   class BuildSetting : public SingletonSettingsAsset<BuildSetting> { ... };
//   THRONG_REFLECT(VantoraTools::Core::BuildHelpers::BuildSetting, "...BuildSetting",
//                  VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>) {
//     SingletonSettingsAssetAttribute("BuildHelpersSetting").AnnotateType(type);
//     ...fields...
//   }
//
// The asset database owns the loaded asset; Instance() is a weak reference to it.
#pragma once

#include "platform/scene/asset.h"
#include "platform/scene/object.h"

namespace platform {
class Engine;
}

namespace VantoraTools::Core::DesignPatterns {

template <class T = void>
class SingletonSettingsAsset;

template <>
class SingletonSettingsAsset<void> : public platform::Asset {
 public:
  // The start-up scan: for every registered concrete subclass with a file name, loads
  // "resources/<filename>" and initialises it. A missing asset is skipped without a message; a
  // malformed one, or one of another class, is logged as an error. A second call during the same
  // engine run does nothing.
  static void InitializeAll(platform::Engine& engine);

  // Makes this asset its class's instance.
  virtual void Initialize() = 0;

 protected:
  SingletonSettingsAsset() = default;
};

template <class T>
class SingletonSettingsAsset : public SingletonSettingsAsset<> {
 public:
  // The loaded instance; never loads anything. Null when the asset was missing.
  static T* Instance() { return instance.get(); }

  void Initialize() override { instance = static_cast<T*>(this); }

 protected:
  SingletonSettingsAsset() = default;
  static inline platform::Handle<T> instance;
};

}  // namespace VantoraTools::Core::DesignPatterns
