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

class Behaviour;

class Component : public Object {
 public:
  Component() = default;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  // Same as gameObject().GetComponent<T>(); defined in scene_object.h.
  template <class T>
  T* GetComponent() const;

  // This component as a behaviour, or null; without a dynamic cast.
  Behaviour* AsBehaviour();
  const Behaviour* AsBehaviour() const;

 protected:
  explicit Component(bool isBehaviour) : isBehaviour_(isBehaviour) {}

 private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  bool isBehaviour_ = false;
};

class Behaviour : public Component {
 public:
  Behaviour() : Component(true) {}

  bool enabled() const { return enabled_; }
  // Runs OnEnable or OnDisable when the change matters (the object is active).
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  // The engine's per-frame steps reach this behaviour now: enabled on an active object, and
  // started. Read from the behaviour alone, for drivers that step many in a pass of their own.
  bool receivesSteps() const { return enableCalled_ && started_; }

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
  // The engine calls these only on behaviours that override them: the empty versions here mark
  // the behaviour as having no such step the first time they run.
  virtual void Update() { missingSteps_ |= kNoUpdate; }
  virtual void LateUpdate() { missingSteps_ |= kNoLateUpdate; }
  virtual void FixedUpdate() { missingSteps_ |= kNoFixedUpdate; }
  // Another collider started to overlap one of this object's colliders (one of them a trigger).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationFocus(bool hasFocus) {}
  // The object's UI rectangle changed size.
  virtual void OnRectTransformDimensionsChange() {}

  // For a behaviour whose Update has nothing to do for a while (an effect that is not playing):
  // while idle, the engine leaves it out of its per-frame Update calls. Once no longer idle it is
  // called again from its place in run order, in the same frame when that place is still ahead of
  // the behaviour being called now, so the calls it receives are the ones it would have received
  // had it stayed in the list and returned at once while idle.
  void SetUpdateIdle(bool idle);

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
  bool pending_ = false;       // waiting to join the run-order list; slot_ indexes the waiting list
  bool startQueued_ = false;   // in the pending first starts, at startSlot_
  bool updateIdle_ = false;    // SetUpdateIdle(true) is in force
  bool updateListed_ = false;  // in the bookkeeping's list of Update calls, or joining it
  static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  uint8_t missingSteps_ = 0;  // per-frame steps found not overridden
  uint64_t creationIndex_ = 0;
  size_t slot_ = 0;  // index in the bookkeeping's run-order list
  size_t startSlot_ = 0;
  int32_t routineHead_ = -1;  // first slot of the routines hosted here in the routine list
};

inline Behaviour* Component::AsBehaviour() {
  return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr;
}
inline const Behaviour* Component::AsBehaviour() const {
  return isBehaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

}  // namespace platform
