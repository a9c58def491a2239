// What the scene model tells the behaviour bookkeeping and asks of it. The scene model only keeps
// objects, components and scenes; whoever runs the frames (the engine) implements this interface:
// it keeps the behaviours' frame lists, runs their callbacks, and carries out destruction. The
// scene manager holds the implementation; objects reach it through their scene.
#pragma once

#include <cstddef>

namespace platform {

class Behaviour;
class Object;
class SceneObject;

class BehaviourLifecycle {
 public:
  virtual ~BehaviourLifecycle() = default;

  // --- Told by the scene model, after the change is made ---
  // A behaviour was added to an object (its creation and enable callbacks run when it is live).
  virtual void OnBehaviourAdded(Behaviour& behaviour) = 0;
  // The object's activeInHierarchy changed (by SetActive or a change of parent).
  virtual void OnActivationChanged(SceneObject& object, bool nowActive) = 0;
  virtual void OnBehaviourEnabledChanged(Behaviour& behaviour) = 0;
  // A behaviour that was idle (Behaviour::SetUpdateIdle) wants its Update calls again.
  virtual void OnUpdateResumed(Behaviour& behaviour) {}

  // --- Asked by the scene model and by content loaders ---
  // While suspended (content being built), adding components runs no callbacks; Activate runs them.
  virtual void SuspendCallbacks() = 0;
  virtual void ResumeCallbacks() = 0;
  virtual bool callbacksSuspended() const = 0;
  // Runs creation and enable callbacks for an object tree that became live (loaded or activated).
  virtual void Activate(SceneObject& root) = 0;
  // At the end of the frame (or after `delay` seconds of game time); see Engine::Destroy.
  virtual void Destroy(Object* object, float delay = 0) = 0;
  // At once, with the disable and destroy callbacks; for loaders and shutdown.
  virtual void DestroyImmediate(Object* object) = 0;
  // Runs OnDisable and OnDestroy for a tree and deletes it.
  virtual void DeleteTree(SceneObject* root) = 0;
  // Room for `count` behaviours more than are live now, so that as many can be created, started
  // and destroyed later without the bookkeeping allocating.
  virtual void Reserve(size_t count) {}
};

// Holds the callbacks back for its life (a content build).
class SuspendedCallbacks {
 public:
  explicit SuspendedCallbacks(BehaviourLifecycle& lifecycle) : lifecycle_(lifecycle) {
    lifecycle_.SuspendCallbacks();
  }
  ~SuspendedCallbacks() { lifecycle_.ResumeCallbacks(); }
  SuspendedCallbacks(const SuspendedCallbacks&) = delete;
  SuspendedCallbacks& operator=(const SuspendedCallbacks&) = delete;

 private:
  BehaviourLifecycle& lifecycle_;
};

}  // namespace platform
