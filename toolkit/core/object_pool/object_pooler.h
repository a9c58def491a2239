// ObjectPooler: keeps copies of templates for reuse. A copy given back is deactivated and parked
// under its template's holder object instead of being destroyed, and the next request for the
// same template hands the copy that has waited longest out again. Every operation is static; the
// one pooler component (on "RoziZidar (Singleton)", which survives scene loads) only hosts the
// holders and the routines of delayed returns.
//
// Each template has a pool: a first-in-first-out queue of idle copies (inactive, under the holder),
// a list of the copies handed out and not yet given back (in the order handed out), and the holder,
// named "[n] " + the template's name after its n-th copy is made. Pools are kept for the whole
// program, in the order their templates were first used. A copy that was destroyed (a scene unload
// took it, say) simply drops out of its pool. Main thread only.
#pragma once

#include <cstdint>
#include <typeinfo>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "toolkit/core/object_pool/pool_template.h"

namespace VantoraTools::Core::DesignPatterns {

class ObjectPooler : public platform::Behaviour {
 public:
  // The pooler component: the active one in the loaded scenes, or a new one on a new object
  // named "RoziZidar (Singleton)"; kept across scene loads.
  static ObjectPooler* Instance();

  // Gives a template that has no pool yet a pool of `size` idle copies (none for size < 1).
  // Does nothing for a template that already has a pool.
  static void SetPoolSize(const PoolTemplate& original, int size);

  // Hands out a copy of the template (the longest idle, or a new one) active, at the given world
  // position and rotation (by default the template's own) under `parent` (null: the scene root of
  // the pooler's scene), and returns the copy's T (SceneObject: the copy itself). Null, with a
  // logged error, when the template is missing, cannot be copied or has no T; nothing is handed
  // out then.
  template <class T = platform::SceneObject>
  static T* Instantiate(const PoolTemplate& original) {
    return Instantiate<T>(original, original.position(), original.rotation(), nullptr);
  }
  template <class T = platform::SceneObject>
  static T* Instantiate(const PoolTemplate& original, platform::Transform* parent) {
    return Instantiate<T>(original, original.position(), original.rotation(), parent);
  }
  template <class T = platform::SceneObject>
  static T* Instantiate(const PoolTemplate& original, const glm::vec3& position,
                        const glm::quat& rotation, platform::Transform* parent = nullptr) {
    platform::SceneObject* copy = Acquire(original);
    if (!copy) return nullptr;
    T* part = original.PartOf<T>(*copy);
    if (!part) {
      Refuse(original, *copy, typeid(T));
      return nullptr;
    }
    HandOut(original, *copy, position, rotation, parent);
    return part;
  }

  // Gives a handed-out copy back at once, cancelling a pending delayed return. An object that no
  // pool handed out is logged as an error and destroyed instead (at the end of the frame).
  static void Destroy(platform::SceneObject* obj);
  static void Destroy(platform::Component* comp);
  // Gives a copy back after `t` seconds of game time. A later delayed return of the same copy
  // replaces the pending one.
  static void Destroy(platform::SceneObject* obj, float t);
  static void Destroy(platform::Component* comp, float t);

  // Gives back every handed-out copy of the template, the last handed out first. Nothing for a
  // template without a pool.
  static void ReleasePoolObjects(const PoolTemplate& original);
  // The same for every template, in the order the pools were made.
  static void ReleaseAllPoolsObjects();

 private:
  struct Pool;
  struct PendingReturn;
  struct Statics;
  static Statics& State();
  static Pool* FindPool(uint64_t templateId);
  static Pool& CreatePool(const PoolTemplate& original);
  // Makes sure the pool's holder exists (a new engine run, or a holder destroyed by hand, leaves
  // the pool without one) and drops copies that were destroyed.
  static void Refresh(Pool& pool);
  static platform::SceneObject* InstantiateSceneObject(Pool& pool, const PoolTemplate& original);
  // Steps of Instantiate: a copy ready to hand out; refusing one that lacks the wanted part; the
  // hand-out itself.
  static platform::SceneObject* Acquire(const PoolTemplate& original);
  static void Refuse(const PoolTemplate& original, platform::SceneObject& copy,
                     const std::type_info& wanted);
  static void HandOut(const PoolTemplate& original, platform::SceneObject& copy,
                      const glm::vec3& position, const glm::quat& rotation,
                      platform::Transform* parent);
  static void CancelDelayed(platform::SceneObject& obj);
  static platform::Routine DestroyDelayed(platform::Handle<platform::SceneObject> obj, float t);
};

}  // namespace VantoraTools::Core::DesignPatterns
