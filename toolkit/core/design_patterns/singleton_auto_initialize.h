// SingletonAutoInitialize<T>: a behaviour of which every registered concrete subclass is created
// once per engine run before the first scene loads, each on a new object named with the class's
// full name that survives scene loads. SingletonAutoInitialize<> is the non-generic base that the
// start-up scan looks for.
//
//   class AppVersion : public SingletonAutoInitialize<AppVersion> { ... };
//   THRONG_REFLECT(VantoraTools::Core::Helpers::AppVersion, "VantoraTools.Core.Helpers.AppVersion",
//                  VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>) {}
//
// (A subclass lists SingletonAutoInitialize<> as its registered base: the generic layer is not
// registered.) A subclass that overrides Awake calls SingletonAutoInitialize<T>::Awake() first.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Engine;
}

namespace VantoraTools::Core::DesignPatterns {

template <class T = void>
class SingletonAutoInitialize;

template <>
class SingletonAutoInitialize<void> : public platform::Behaviour {
 public:
  // The start-up scan: creates every registered concrete subclass once. Runs as a start-up step
  // (platform/engine/startup.h); a second call during the same engine run does nothing.
  static void InitializeAll(platform::Engine& engine);

 protected:
  SingletonAutoInitialize() = default;
};

template <class T>
class SingletonAutoInitialize : public SingletonAutoInitialize<> {
 public:
  // The instance made at start-up; never creates anything. Null once it is destroyed.
  static T* Instance() { return _instance.get(); }

  // Auto-initialised managers run their steps before the scene singletons.
  int ExecutionOrder() const override { return -1100; }

 protected:
  SingletonAutoInitialize() = default;
  static T* instance() { return _instance.get(); }

  // Creation step: a later instance takes the place of an earlier one.
  void Awake() override { _instance = static_cast<T*>(this); }

 private:
  static inline platform::Handle<T> _instance;
};

}  // namespace VantoraTools::Core::DesignPatterns
