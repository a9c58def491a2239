// Components live on scene objects; behaviours are the components the engine calls every frame.
// A component is owned by its scene object. Callbacks are called by the engine only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {

class BehaviourRegistry;
class Collider;
class SceneObject;
class Transform;

class Component : public Object {
 public:
  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  // Same as gameObject().GetComponent<T>(); defined in scene_object.h.
  template <class T>
  T* GetComponent() const;

 private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  // Runs OnEnable or OnDisable when the change matters (the object is active).
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // The first step runs inside this call. The routine stops when this behaviour is destroyed or
  // its object deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle routine);
  void StopAllCoroutines();

  // Lower runs first; ties run in creation order.
  virtual int ExecutionOrder() const { return 0; }

 protected:
  // Creation: once, when added to an active object or when the object first becomes active.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Before the first Update (or FixedUpdate) this behaviour receives.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  // Another collider started to overlap one of this object's colliders (one of them a trigger).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationFocus(bool hasFocus) {}
  // The object's UI rectangle changed size.
  virtual void OnRectTransformDimensionsChange() {}

 private:
  friend class BehaviourRegistry;  // the bookkeeping below and the callbacks above
  friend bool RunsBefore(const Behaviour& a, const Behaviour& b);
  friend class SceneObject;
  friend class RectTransform;
  friend class RoutineRunner;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran last (not OnDisable)
  bool registered_ = false;    // in the bookkeeping's frame lists
  uint64_t creationIndex_ = 0;
  size_t slot_ = 0;       // index in the bookkeeping's run-order list
  int routineCount_ = 0;  // entries in the routine list hosted here, ended ones included
};

}  // namespace platform
