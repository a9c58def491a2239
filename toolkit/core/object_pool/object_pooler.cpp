/*
 * Reuses scene objects by moving each copy between two lists of its template's pool, idle and
 * handed out. A request takes a copy from the idle queue or makes one, and then either hands it
 * out or refuses it back to the queue; a return reverses this and parks the copy under the pool's
 * holder. Pools, pending delayed returns and the component that hosts them sit in one shared state
 * reached through static methods. Handles in that state can go empty whenever an object is
 * destroyed, so a pool is refreshed before its holder or its counts are used.
 */
#include "toolkit/core/object_pool/object_pooler.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/scene/transform.h"
#include "toolkit/core/design_patterns/singleton_support.h"
#include "toolkit/core/design_patterns/type_names.h"

namespace VantoraTools::Core::DesignPatterns {

using platform::Handle;
using platform::SceneObject;

// One template's pool: its idle queue, its handed-out list and its holder.
struct ObjectPooler::Pool {
  uint64_t templateId = 0;
  // Kept here so that a lost holder can be rebuilt and named without the template at hand.
  std::string templateName;
  // New returns join at the back and requests take from the front. A copy is in this queue or in
  // inUse, not in both.
  std::deque<Handle<SceneObject>> queue;
  std::vector<Handle<SceneObject>> inUse;
  Handle<SceneObject> holder;
};

// One running delayed return. The host is stored with the routine because stopping it must go
// through the component that started it.
struct ObjectPooler::PendingReturn {
  Handle<SceneObject> obj;
  Handle<ObjectPooler> host;
  platform::RoutineHandle routine;
};

// The class's static state: `pools`, `inUse` and `poolsParent` (one Pool per template, in the
// order the pools were made), `destroyRoutineByObject` and `instance`. Made on first use, never
// replaced.
struct ObjectPooler::Statics {
  std::vector<std::unique_ptr<Pool>> pools;
  std::vector<PendingReturn> destroyRoutineByObject;
  Handle<ObjectPooler> instance;
};

ObjectPooler::Statics& ObjectPooler::State() {
  // Allocated and never deleted, so the handles inside are not torn down during static destruction
  // at program exit.
  static Statics* state = new Statics();
  return *state;
}

namespace {

// An object marked for destruction can still be reached through its handle for a while, so a
// non-null pointer alone is not enough to reuse it.
bool Usable(const Handle<SceneObject>& h) {
  SceneObject* o = h.get();
  return o && !o->destroyRequested();
}

// How the log shows a scene object.
std::string TextForm(const SceneObject& obj) {
  return obj.name() + " (SceneObject)";
}

}  // namespace

ObjectPooler* ObjectPooler::Instance() {
  Statics& s = State();
  // The cached handle empties when the component is destroyed, and the next call then searches
  // again or builds a new one.
  if (!s.instance) {
    platform::Engine& engine = platform::engine();
    ObjectPooler* found = engine.FindObjectOfType<ObjectPooler>();
    if (!found) {
      SceneObject* object = engine.CreateObject("RoziZidar (Singleton)");
      found = object->AddComponent<ObjectPooler>();
    }
    s.instance = found;
    Helpers::KeepAcrossScenes(found->gameObject());
  }
  return s.instance.get();
}

ObjectPooler::Pool* ObjectPooler::FindPool(uint64_t templateId) {
  for (auto& pool : State().pools)
    if (pool->templateId == templateId) return pool.get();
  return nullptr;
}

ObjectPooler::Pool& ObjectPooler::CreatePool(const PoolTemplate& original) {
  auto pool = std::make_unique<Pool>();
  pool->templateId = original.id();
  pool->templateName = original.name();
  // The reference is taken before the move and stays valid: the vector holds pointers, so its
  // growth moves those and not the pools themselves.
  Pool& made = *pool;
  State().pools.push_back(std::move(pool));
  Refresh(made);
  return made;
}

// Call this before touching pool.holder. It may erase from both lists, so iterators into them do
// not survive it.
void ObjectPooler::Refresh(Pool& pool) {
  auto dead = [](const Handle<SceneObject>& h) { return !h; };
  pool.queue.erase(std::remove_if(pool.queue.begin(), pool.queue.end(), dead), pool.queue.end());
  pool.inUse.erase(std::remove_if(pool.inUse.begin(), pool.inUse.end(), dead), pool.inUse.end());
  if (Usable(pool.holder)) return;
  SceneObject* holder = platform::engine().CreateObject(pool.templateName);
  // Reaching for the instance may create the pooler component, so the first pool can bring the
  // whole pooler into being.
  holder->transform().SetParent(&Instance()->transform(), true);
  pool.holder = holder;
}

// The new copy is inactive and in neither list yet; the caller must put it into one, or the pool
// loses track of it.
SceneObject* ObjectPooler::InstantiateSceneObject(Pool& pool, const PoolTemplate& original) {
  Refresh(pool);
  SceneObject* copy = original.MakeCopy(&pool.holder->transform());
  if (!copy) return nullptr;
  // Counts the copies still alive plus the new one, which is not listed yet. Filling a pool with
  // three names the holder "[1] ", "[2] " and "[3] " in turn, each followed by the template's
  // name.
  const size_t count = pool.queue.size() + pool.inUse.size() + 1;
  pool.holder->SetName("[" + std::to_string(count) + "] " + pool.templateName);
  copy->SetActive(false);
  return copy;
}

void ObjectPooler::SetPoolSize(const PoolTemplate& original, int size) {
  if (!original.alive()) {
    platform::Log::Error("ObjectPooler: SetPoolSize needs a template; none was given");
    return;
  }
  // A pool made by an earlier request counts too, so sizing has an effect only before the
  // template's first use.
  if (FindPool(original.id())) return;
  Pool& pool = CreatePool(original);
  for (int i = 0; i < size; ++i) {
    SceneObject* copy = InstantiateSceneObject(pool, original);
    // If one copy is refused the filling stops, and those made so far stay queued.
    if (!copy) return;
    pool.queue.emplace_back(copy);
  }
}

SceneObject* ObjectPooler::Acquire(const PoolTemplate& original) {
  if (!original.alive()) {
    platform::Log::Error("ObjectPooler: Instantiate needs a template; none was given");
    return nullptr;
  }
  Pool* pool = FindPool(original.id());
  if (!pool) pool = &CreatePool(original);
  Refresh(*pool);
  // Copies already marked for destruction are discarded here. With A, B, C queued and A marked, A
  // is dropped, B is returned and C stays. The returned copy is in no list until HandOut or Refuse
  // records it.
  while (!pool->queue.empty()) {
    Handle<SceneObject> front = pool->queue.front();
    pool->queue.pop_front();
    if (Usable(front)) return front.get();
  }
  return InstantiateSceneObject(*pool, original);
}

void ObjectPooler::Refuse(const PoolTemplate& original, SceneObject& copy,
                          const std::type_info& wanted) {
  // The copy goes back to the front of the queue: it is the longest idle again.
  if (Pool* pool = FindPool(original.id())) pool->queue.emplace_front(&copy);
  platform::Log::Error("ObjectPooler: the template " + original.name() + " has no " +
                       Helpers::FullTypeName(wanted) + "; nothing was handed out");
}

void ObjectPooler::HandOut(const PoolTemplate& original, SceneObject& copy,
                           const glm::vec3& position, const glm::quat& rotation,
                           platform::Transform* parent) {
  if (Pool* pool = FindPool(original.id())) pool->inUse.emplace_back(&copy);
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  copy.transform().SetParent(parent, true);
  // Activated last, so that the copy's components wake with its place, rotation and parent already
  // set.
  copy.SetActive(true);
}

void ObjectPooler::Destroy(SceneObject* obj) {
  if (!obj) {
    platform::Log::Error("The object you want to destroy is null");
    return;
  }
  // A return left pending would fire later and take the copy away from whoever had received it by
  // then.
  CancelDelayed(*obj);
  for (auto& owned : State().pools) {
    Pool& pool = *owned;
    auto it = std::find(pool.inUse.begin(), pool.inUse.end(), obj);
    if (it == pool.inUse.end()) continue;
    pool.inUse.erase(it);
    // The entry is erased first, because refreshing can invalidate the iterator; the holder must
    // exist again before the copy is parked under it below.
    Refresh(pool);
    pool.queue.emplace_back(obj);
    obj->SetActive(false);
    obj->transform().SetParent(&pool.holder->transform(), true);
    return;
  }
  // Given back twice: it is parked already, and stays so.
  for (auto& owned : State().pools)
    if (std::find(owned->queue.begin(), owned->queue.end(), obj) != owned->queue.end()) {
      platform::Log::Warning("ObjectPooler: " + TextForm(*obj) +
                             " was given back already; it stays parked");
      return;
    }
  platform::Log::Error(TextForm(*obj) + " prefab not found, destroying");
  platform::engine().Destroy(obj);
}

void ObjectPooler::Destroy(platform::Component* comp) {
  if (!comp) {
    platform::Log::Error("The object you want to destroy is null");
    return;
  }
  // The whole scene object goes back to its pool, not just this component.
  Destroy(&comp->gameObject());
}

void ObjectPooler::Destroy(SceneObject* obj, float t) {
  if (!obj) {
    platform::Log::Error("The object you want to destroy is null");
    return;
  }
  // Dropping the earlier return first keeps at most one entry per object: asking for 5 seconds and
  // then for 2 leaves only the 2.
  CancelDelayed(*obj);
  ObjectPooler* host = Instance();
  platform::RoutineHandle routine = host->StartCoroutine(DestroyDelayed(obj, t));
  State().destroyRoutineByObject.push_back({obj, host, routine});
}

void ObjectPooler::Destroy(platform::Component* comp, float t) {
  if (!comp) {
    platform::Log::Error("The object you want to destroy is null");
    return;
  }
  Destroy(&comp->gameObject(), t);
}

void ObjectPooler::CancelDelayed(SceneObject& obj) {
  auto& pending = State().destroyRoutineByObject;
  for (auto it = pending.begin(); it != pending.end();) {
    // Entries whose copy or host is gone can no longer run; they are dropped on the way.
    if (!it->obj || !it->host) {
      it = pending.erase(it);
    } else if (it->obj == &obj) {
      it->host->StopCoroutine(it->routine);
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
}

// The object is passed as a handle by value, so the routine keeps no raw pointer across the wait.
platform::Routine ObjectPooler::DestroyDelayed(Handle<SceneObject> obj, float t) {
  co_await platform::WaitForSeconds{t};
  SceneObject* live = obj.get();
  // The entry goes first, so that the return does not try to stop this very routine.
  auto& pending = State().destroyRoutineByObject;
  pending.erase(std::remove_if(pending.begin(), pending.end(),
                               [&](const PendingReturn& p) { return p.obj == obj; }),
                pending.end());
  // A copy destroyed meanwhile has nothing left to give back.
  if (live) Destroy(live);
}

void ObjectPooler::ReleasePoolObjects(const PoolTemplate& original) {
  Pool* pool = FindPool(original.id());
  if (!pool) return;
  // Works on a snapshot, because each Destroy erases from inUse and would invalidate iterators
  // into it.
  const std::vector<Handle<SceneObject>> handedOut = pool->inUse;
  for (auto it = handedOut.rbegin(); it != handedOut.rend(); ++it)
    if (SceneObject* copy = it->get()) Destroy(copy);
}

void ObjectPooler::ReleaseAllPoolsObjects() {
  auto& pools = State().pools;
  // An index and a freshly read size stay valid even if a pool is added while copies are being
  // deactivated.
  for (size_t i = 0; i < pools.size(); ++i) {
    const std::vector<Handle<SceneObject>> handedOut = pools[i]->inUse;
    for (auto it = handedOut.rbegin(); it != handedOut.rend(); ++it)
      if (SceneObject* copy = it->get()) Destroy(copy);
  }
}

}  // namespace VantoraTools::Core::DesignPatterns

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::ObjectPooler,
               "VantoraTools.Core.DesignPatterns.ObjectPooler", platform::Behaviour) {}
