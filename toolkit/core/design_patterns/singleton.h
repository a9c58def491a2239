// Singleton<T>: a behaviour of which one instance is registered per class T and reached from
// anywhere through T::Instance(). The instance is found in the loaded scenes, created on demand
// or refused, as T's SingletonAttribute says (see singleton_attribute.h; a class without one
// survives scene loads, ignores newcomers, is created on first access and is destroyed alone).
//
//   class LevelManager : public Singleton<LevelManager> { ... };  // registered with THRONG_REFLECT
//
// A subclass that overrides Awake, OnDestroy or OnApplicationQuit calls the Singleton<T> version
// first: they are the registration, the clearing and the quit step. The registration is weak: it
// reads empty once the instance is destroyed. Inside a subclass, the content layer's copy
// function is platform::Instantiate (the unqualified name is this class's Instantiate). Main
// thread only.
#pragma once

#include <type_traits>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/engine/engine.h"
#include "platform/scene/object.h"
#include "toolkit/core/design_patterns/engine_run.h"
#include "toolkit/core/design_patterns/singleton_attribute.h"
#include "toolkit/core/design_patterns/singleton_support.h"

namespace VantoraTools::Core::DesignPatterns {

template <class T>
class Singleton : public platform::Behaviour {
 public:
  // The registered instance, looked up or created first when there is none; may be null (a class
  // that is not auto-created and has no instance in the loaded scenes, or after the quit step).
  static T* Instance() { return instance(); }

  // Registers an instance, creating one on `sceneObject` (or on a new object when null) when the
  // loaded scenes hold none, even for a class that is not auto-created.
  static void Instantiate(T* instance = nullptr, platform::SceneObject* sceneObject = nullptr) {
    InstantiateInternal(instance, sceneObject, true);
  }

  // Schedules the destruction of the registered instance (or of its whole object); the
  // registration is cleared when the instance is destroyed. Logs an error when none is registered.
  static void Uninstantiate(bool destroySceneObject = false) {
    T* registered = _instance.get();
    if (!registered) {
      platform::Log::Error("Singleton: Uninstantiate of " +
                           Helpers::SingletonObjectName(typeid(T)) +
                           " needs a registered instance; there is none");
      return;
    }
    Helpers::DestroyAs(*registered,
                       destroySceneObject ? DestroyMode::SceneObject : DestroyMode::Component);
  }

  // Singletons run their steps before ordinary scripts.
  int ExecutionOrder() const override { return -1000; }

 protected:
  Singleton() = default;

  static T* instance() {
    if (!_instance) InstantiateInternal(nullptr, nullptr, false);
    return _instance.get();
  }

  // True once the application began to quit during the current engine run. From then on nothing
  // of T is looked up, replaced or created; it is never reset within the run (a new engine run
  // starts with it cleared).
  static bool onApplicationQuit() { return quit_.Get(); }

  // Called on an object when it becomes the registered instance.
  virtual void OnInstantiate() {}
  // Called on the registered instance when it is destroyed, before the registration is cleared.
  virtual void OnUninstantiate() {}

  // Creation step: registers this object unless it already is the instance.
  void Awake() override {
    if (_instance.get() != static_cast<T*>(this))
      InstantiateInternal(static_cast<T*>(this), nullptr, false);
  }
  // Destruction step.
  void OnDestroy() override {
    if (_instance.get() == static_cast<T*>(this)) {
      OnUninstantiate();
      _instance.Reset();
    }
  }
  // Quit step.
  void OnApplicationQuit() override { quit_.Get() = true; }

 private:
  static void InstantiateInternal(T* candidate, platform::SceneObject* sceneObject,
                                  bool forceCreate);
  // Stores `t` as the instance; OnInstantiate runs when the registration changes to a live object.
  static void Register(T* t) {
    if (_instance.get() == t) return;
    _instance = t;
    if (t) static_cast<Singleton*>(t)->OnInstantiate();
  }
  static const SingletonAttribute& Settings() {
    static const SingletonAttribute settings = SingletonAttribute::Of(typeid(T));
    return settings;
  }

  static inline platform::Handle<T> _instance;
  static inline Helpers::RunScoped<bool> quit_;
};

template <class T>
void Singleton<T>::InstantiateInternal(T* candidate, platform::SceneObject* sceneObject,
                                       bool forceCreate) {
  if (onApplicationQuit()) return;
  const SingletonAttribute& settings = Settings();
  platform::Engine& engine = platform::engine();

  if (T* registered = _instance.get()) {
    // Asking again for the registered instance changes nothing but its survival mark.
    if (candidate == registered) {
      if (settings.KeepAcrossScenes() == KeepAcrossScenesMode::Enable)
        Helpers::KeepAcrossScenes(registered->gameObject());
      return;
    }
    // Two instances on one object: only the component goes, or the survivor would go with it.
    const DestroyMode mode = candidate && &candidate->gameObject() == &registered->gameObject()
                                 ? DestroyMode::Component
                                 : settings.Destroy();
    if (settings.MultipleInstance() == MultipleInstanceMode::Ignore) {
      if (candidate) Helpers::DestroyAs(*candidate, mode);
      return;
    }
    Uninstantiate(mode == DestroyMode::SceneObject);
  }

  // An instance scheduled for destruction still counts until the end of the frame.
  Register(engine.FindObjectOfType<T>());
  // A live candidate the lookup cannot see (on an inactive object, say) is registered itself
  // rather than replaced by a new object.
  if (!_instance && candidate && !candidate->destroyRequested()) Register(candidate);

  if (!_instance && (forceCreate || settings.AutoCreate() == AutoCreateMode::Enable)) {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      if (!sceneObject) sceneObject = engine.CreateObject(Helpers::SingletonObjectName(typeid(T)));
      // The new instance's creation step registers it already; storing it again changes nothing.
      Register(sceneObject->AddComponent<T>());
    } else {
      platform::Log::Error("Singleton: " + Helpers::SingletonObjectName(typeid(T)) +
                           " cannot be created (it is abstract or has no public default "
                           "constructor); place an instance of a subclass instead");
    }
  }

  if (settings.KeepAcrossScenes() == KeepAcrossScenesMode::Enable)
    if (T* registered = _instance.get()) Helpers::KeepAcrossScenes(registered->gameObject());
}

}  // namespace VantoraTools::Core::DesignPatterns
