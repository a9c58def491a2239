// The game's own single-instance access, shared by its managers (GameManager, InputManager,
// PlayerController, UIManager, CustomCamera). Each keeps one of these as its private static
// `_instance`, returns `_instance.get()` from its static instance(), calls Register from its
// InitSingleton() first thing at creation and Unregister when it is destroyed. Unlike the
// toolkit's Singleton<T>, nothing is created on demand and a second instance is not logged: it
// destroys its own scene object and the first one stays registered.
//
// Holds a weak handle: the registered manager belongs to its scene, and the access reads as empty
// once the manager is gone.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace single_instance_detail {
// Schedules the scene object of a second instance for destruction (at the end of the frame).
void DestroyDuplicate(platform::Component& pDuplicate);
}  // namespace single_instance_detail

template <class T>
class SingleInstance {
 public:
  // The registered instance, or null.
  T* get() const { return _registered.get(); }
  explicit operator bool() const { return static_cast<bool>(_registered); }
  bool Is(const T& pSelf) const { return _registered.get() == &pSelf; }

  // At creation: registers `pSelf` unless another live instance is registered, in which case
  // pSelf's scene object is scheduled for destruction (the rest of its creation code still runs
  // in that frame). True when pSelf is the registered one.
  bool Register(T& pSelf) {
    if (_registered && !Is(pSelf)) {
      single_instance_detail::DestroyDuplicate(pSelf);
      return false;
    }
    _registered = &pSelf;
    return true;
  }
  // At destruction: clears the access if `pSelf` is the registered one.
  void Unregister(const T& pSelf) {
    if (Is(pSelf)) _registered.Reset();
  }
  // Registers an instance found some other way (a search of the scene) when none is registered.
  void Remember(T* pFound) {
    if (!_registered) _registered = pFound;
  }

 private:
  platform::Handle<T> _registered;
};
