#include "platform/engine/internal/behaviour_registry.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

#include "platform/base/clock.h"
#include "platform/physics/collider.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {

// creationIndex_ is given out in Activate, so ties follow the order of waking, not of
// construction. Order -5 with index 9 runs before order 0 with index 1.
bool RunsBefore(const Behaviour& a, const Behaviour& b) {
  const int oa = a.ExecutionOrder(), ob = b.ExecutionOrder();
  return oa != ob ? oa < ob : a.creationIndex_ < b.creationIndex_;
}

namespace {
bool RunsBeforePtr(const Behaviour* a, const Behaviour* b) {
  return RunsBefore(*a, *b);
}
}  // namespace

BehaviourRegistry::BehaviourRegistry(Clock& clock, RoutineRunner& routines)
    : clock_(clock), routines_(routines) {}

BehaviourRegistry::~BehaviourRegistry() = default;

// --- Registration and activation ---

void BehaviourRegistry::OnBehaviourAdded(Behaviour& b) {
  // Nothing is remembered for later: a behaviour added while callbacks are suspended stays asleep
  // until something calls Activate on its object, since resuming only lowers a counter.
  if (callbacksSuspended() || !b.gameObject().activeInHierarchy()) return;
  Activate(b.gameObject());
}

void BehaviourRegistry::Activate(SceneObject& root) {
  // Snapshot first: creation callbacks may add, move or destroy objects.
  const size_t base = objectStack_.size();
  root.VisitDepthFirst(false, [&](const SceneObject& o) {
    objectStack_.emplace_back(const_cast<SceneObject*>(&o));
    return true;
  });
  const size_t end = objectStack_.size();
  for (size_t k = base; k < end; ++k) {
    SceneObject* o = objectStack_[k].get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components().size(); ++i) {
      auto* b = o->components()[i]->AsBehaviour();
      if (!b || b->destroyRequested()) continue;
      Handle<Behaviour> alive(b);
      if (!b->awoken_) {
        b->awoken_ = true;
        b->registered_ = true;
        b->creationIndex_ = nextCreationIndex_++;
        b->pending_ = true;
        b->slot_ = added_.size();
        added_.push_back(b);
        b->Awake();
        if (!alive || !o->activeInHierarchy()) continue;
      }
      if (b->enabled_ && !b->enableCalled_) CallEnable(*b);
    }
  }
  objectStack_.resize(base);
}

void BehaviourRegistry::OnActivationChanged(SceneObject& object, bool nowActive) {
  if (callbacksSuspended()) return;
  if (nowActive) {
    Activate(object);
    return;
  }
  const size_t base = behaviourStack_.size();
  object.VisitDepthFirst(true, [&](const SceneObject& o) {
    for (auto& c : o.components())
      if (auto* b = c->AsBehaviour(); b && b->awoken_) behaviourStack_.emplace_back(b);
    return true;
  });
  const size_t end = behaviourStack_.size();
  for (size_t k = base; k < end; ++k) {
    Behaviour* b = behaviourStack_[k].get();
    if (!b) continue;
    routines_.StopAll(*b);
    if (b->enableCalled_) CallDisable(*b);
  }
  behaviourStack_.resize(base);
}

void BehaviourRegistry::OnBehaviourEnabledChanged(Behaviour& b) {
  if (callbacksSuspended() || !b.awoken_) return;
  if (b.enabled_ && !b.enableCalled_ && b.gameObject().activeInHierarchy())
    CallEnable(b);
  else if (!b.enabled_ && b.enableCalled_)
    CallDisable(b);
}

void BehaviourRegistry::OnUpdateResumed(Behaviour& b) {
  // A behaviour waiting to join gets its place when the list is made again.
  if (!b.registered_ || b.pending_ || b.updateListed_) return;
  b.updateListed_ = true;
  const auto slot = static_cast<uint32_t>(b.slot_);
  resumed_.push_back(slot);
  if (walkingUpdate_ && slot > walkSlot_) {
    resumedAhead_.push_back(slot);
    std::push_heap(resumedAhead_.begin(), resumedAhead_.end(), std::greater<>());
  }
}

void BehaviourRegistry::CallEnable(Behaviour& b) {
  b.enableCalled_ = true;
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    b.startSlot_ = startQueue_.size();
    startQueue_.push_back(&b);
  }
  b.OnEnable();
}

void BehaviourRegistry::CallDisable(Behaviour& b) {
  b.enableCalled_ = false;
  b.OnDisable();
}

void BehaviourRegistry::RemoveBehaviour(Behaviour& b) {
  if (!b.registered_) return;
  b.registered_ = false;
  // Every list knows the behaviour's place in it, so that removing many costs no searches.
  if (b.pending_) {
    b.pending_ = false;
    added_[b.slot_] = nullptr;
  } else if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) {
    behaviours_[b.slot_] = nullptr;
    behavioursDirty_ = true;
  }
  if (b.startQueued_) {
    b.startQueued_ = false;
    startQueue_[b.startSlot_] = nullptr;
  }
  routines_.StopAll(b);
}

void BehaviourRegistry::Reserve(size_t count) {
  const size_t total = behaviours_.size() + added_.size() + count;
  for (std::vector<Behaviour*>* list :
       {&behaviours_, &merged_, &added_, &startQueue_, &startBatch_})
    list->reserve(total);
  for (std::vector<uint32_t>& list : phases_) list.reserve(total);
  for (std::vector<uint32_t>* list : {&droppedAt_, &resumed_, &updateScratch_, &resumedAhead_})
    list->reserve(total);
  behaviourStack_.reserve(behaviourStack_.size() + total);
  destroyQueue_.reserve(destroyQueue_.size() + count);
  destroyBatch_.reserve(destroyQueue_.size() + count);
  unlisted_.reserve(unlisted_.size() + count);
  doomedParents_.reserve(doomedParents_.size() + count);
}

// --- The frame list ---

// New behaviours join the list between phases, never while a phase walks it.
void BehaviourRegistry::MergeAdded() {
  if (added_.empty()) return;
  added_.erase(std::remove(added_.begin(), added_.end(), nullptr), added_.end());
  for (Behaviour* b : added_) b->pending_ = false;
  if (added_.empty()) return;
  CompactBehaviours();
  phasesStale_ = true;
  std::sort(added_.begin(), added_.end(), RunsBeforePtr);
  // Merged into the second list rather than in place: an in-place merge takes a fresh buffer
  // each time.
  merged_.clear();
  if (const size_t needed = behaviours_.size() + added_.size(); merged_.capacity() < needed) {
    // The two lists trade places at every merge: both grow at once, with room to spare, so that
    // behaviours joining in later frames make neither grow again.
    const size_t room = needed + needed / 2;
    merged_.reserve(room);
    behaviours_.reserve(room);
  }
  std::merge(behaviours_.begin(), behaviours_.end(), added_.begin(), added_.end(),
             std::back_inserter(merged_), RunsBeforePtr);
  behaviours_.swap(merged_);
  merged_.clear();
  added_.clear();
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
}

void BehaviourRegistry::CompactBehaviours() {
  if (!behavioursDirty_) return;
  behavioursDirty_ = false;
  phasesStale_ = true;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                    behaviours_.end());
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
}

void BehaviourRegistry::RunPendingStarts() {
  // Starts may enable further behaviours; those start in the same pass.
  while (!startQueue_.empty()) {
    std::vector<Behaviour*>& raw = startBatch_;
    raw.clear();
    raw.swap(startQueue_);
    raw.erase(std::remove(raw.begin(), raw.end(), nullptr), raw.end());
    for (Behaviour* b : raw) b->startQueued_ = false;
    std::sort(raw.begin(), raw.end(), RunsBeforePtr);
    // Handles, because a Start may destroy behaviours later in the batch.
    const size_t base = behaviourStack_.size();
    behaviourStack_.insert(behaviourStack_.end(), raw.begin(), raw.end());
    raw.clear();
    const size_t end = behaviourStack_.size();
    for (size_t k = base; k < end; ++k) {
      Behaviour* b = behaviourStack_[k].get();
      if (!b || b->started_ || !b->enableCalled_ || !b->registered_) continue;
      b->started_ = true;
      b->Start();
    }
    behaviourStack_.resize(base);
  }
}

// The run-order slots of the behaviours that have the phase's step, made again when the list or
// a behaviour's steps changed.
const std::vector<uint32_t>& BehaviourRegistry::PhaseList(int phase) {
  if (phasesStale_) {
    phasesStale_ = false;
    for (auto& stale : phaseStale_) stale = true;
  }
  std::vector<uint32_t>& list = phases_[phase];
  if (phaseStale_[phase]) {
    phaseStale_[phase] = false;
    const uint8_t missing = PhaseBit(phase);
    list.clear();
    if (phase == kUpdatePhase) {
      droppedAt_.clear();
      resumed_.clear();
      for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b) continue;
        b->updateListed_ = !(b->missingSteps_ & missing) && !b->updateIdle_;
        if (b->updateListed_) list.push_back(static_cast<uint32_t>(i));
      }
    } else {
      for (size_t i = 0; i < behaviours_.size(); ++i)
        if (const Behaviour* b = behaviours_[i]; b && !(b->missingSteps_ & missing))
          list.push_back(static_cast<uint32_t>(i));
    }
  }
  return list;
}

void BehaviourRegistry::ApplyUpdateListChanges() {
  if (droppedAt_.empty() && resumed_.empty()) return;
  if (phasesStale_ || phaseStale_[kUpdatePhase]) {
    // Made again before the next walk, from every behaviour's state.
    droppedAt_.clear();
    resumed_.clear();
    return;
  }
  std::vector<uint32_t>& list = phases_[kUpdatePhase];
  if (!droppedAt_.empty()) {
    size_t kept = droppedAt_.front(), next = 0;
    for (size_t i = kept; i < list.size(); ++i) {
      if (next < droppedAt_.size() && droppedAt_[next] == i) {
        ++next;
        continue;
      }
      list[kept++] = list[i];
    }
    list.resize(kept);
    droppedAt_.clear();
  }
  if (!resumed_.empty()) {
    std::sort(resumed_.begin(), resumed_.end());
    updateScratch_.clear();
    std::merge(list.begin(), list.end(), resumed_.begin(), resumed_.end(),
               std::back_inserter(updateScratch_));
    list.swap(updateScratch_);
    resumed_.clear();
  }
}

uint8_t BehaviourRegistry::PhaseBit(int phase) {
  return phase == kFixedPhase    ? Behaviour::kNoFixedUpdate
         : phase == kUpdatePhase ? Behaviour::kNoUpdate
                                 : Behaviour::kNoLateUpdate;
}

template <class F>
void BehaviourRegistry::ForEachStarted(int phase, F&& call) {
  MergeAdded();
  RunPendingStarts();
  PhaseList(phase);
  const bool update = phase == kUpdatePhase;
  if (update) ApplyUpdateListChanges();
  const std::vector<uint32_t>& list = phases_[phase];
  const uint8_t missing = PhaseBit(phase);
  const auto callAt = [&](uint32_t slot) {
    Behaviour* b = behaviours_[slot];
    if (!b || !b->enableCalled_ || !b->started_) return;
    if (b->missingSteps_ & missing) {
      phaseStale_[phase] = true;  // its first call found no step: left out from now on
      return;
    }
    call(*b);
  };
  // Only nulled while walking: the list and the slots stay as they are until the next phase.
  const size_t count = list.size();
  // Behaviours lie scattered over the heap: each is fetched this many steps ahead of its call,
  // its first three cache lines (the bookkeeping's flags and, mostly, what a step reads).
  constexpr size_t kAhead = 16;
  walkingUpdate_ = update;
  // Behaviours resumed during the walk whose place is ahead, called when the walk reaches it.
  const auto callResumedBefore = [&](uint32_t slot) {
    while (!resumedAhead_.empty() && resumedAhead_.front() < slot) {
      std::pop_heap(resumedAhead_.begin(), resumedAhead_.end(), std::greater<>());
      walkSlot_ = resumedAhead_.back();
      resumedAhead_.pop_back();
      if (const Behaviour* b = behaviours_[walkSlot_]; b && !b->updateIdle_) callAt(walkSlot_);
    }
  };
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      // A slot nulled by a removal this frame has nothing to fetch.
      if (const auto* ahead = reinterpret_cast<const char*>(behaviours_[list[i + kAhead]])) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
        __builtin_prefetch(ahead + 128);
      }
    }
    const uint32_t slot = list[i];
    if (update) {
      callResumedBefore(slot);
      walkSlot_ = slot;
      // An idle behaviour leaves the list as the walk passes it.
      if (Behaviour* b = behaviours_[slot]; b && b->updateIdle_) {
        b->updateListed_ = false;
        droppedAt_.push_back(static_cast<uint32_t>(i));
        continue;
      }
    }
    callAt(slot);
  }
  if (update) {
    callResumedBefore(UINT32_MAX);
    walkingUpdate_ = false;
    ApplyUpdateListChanges();
  }
}

void BehaviourRegistry::FixedUpdate() {
  ForEachStarted(kFixedPhase, [](Behaviour& b) { b.FixedUpdate(); });
}

void BehaviourRegistry::Update() {
  ForEachStarted(kUpdatePhase, [](Behaviour& b) { b.Update(); });
}

void BehaviourRegistry::LateUpdate() {
  ForEachStarted(kLatePhase, [](Behaviour& b) { b.LateUpdate(); });
}

void BehaviourRegistry::SendApplicationQuit() {
  MergeAdded();
  for (Behaviour* b : std::vector<Behaviour*>(behaviours_))
    if (b && b->registered_) b->OnApplicationQuit();
}

// The only filter is registration, so disabled behaviours and those not yet started hear about
// focus too.
void BehaviourRegistry::SendApplicationFocus(bool hasFocus) {
  MergeAdded();
  std::vector<Handle<Behaviour>> all(behaviours_.begin(), behaviours_.end());
  for (auto& h : all)
    if (Behaviour* b = h.get(); b && b->registered_) b->OnApplicationFocus(hasFocus);
}

void BehaviourRegistry::SendTriggerEnter(SceneObject& target, Collider& other) {
  if (!target.activeInHierarchy()) return;
  const size_t base = behaviourStack_.size();
  for (auto& c : target.components())
    if (auto* b = c->AsBehaviour(); b && b->awoken_) behaviourStack_.emplace_back(b);
  const size_t end = behaviourStack_.size();
  // A receiver may destroy the other collider at once; later receivers then get nothing.
  Handle<Collider> otherAlive(&other);
  for (size_t k = base; k < end; ++k) {
    if (!otherAlive) break;
    if (Behaviour* b = behaviourStack_[k].get()) b->OnTriggerEnter(other);
  }
  behaviourStack_.resize(base);
}

// --- Destruction ---

void BehaviourRegistry::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // A delayed target is not marked as doomed while it waits. Asked for at time 10 with delay 2,
    // it goes at the first end of frame whose time reaches 12, within kTimeEpsilon.
    delayed_.push_back({Handle<Object>(object), clock_.time() + static_cast<double>(delay)});
    return;
  }
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  if (auto* so = dynamic_cast<SceneObject*>(object)) {
    // Children count as being destroyed too, for lookups that skip doomed objects.
    so->VisitDepthFirst(true, [](const SceneObject& o) {
      const_cast<SceneObject&>(o).destroyRequested_ = true;
      return true;
    });
  }
  destroyQueue_.emplace_back(object);
}

void BehaviourRegistry::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* so = dynamic_cast<SceneObject*>(object))
    DeleteTree(so);
  else if (auto* c = dynamic_cast<Component*>(object))
    DeleteComponent(c);
  else
    delete object;
}

void BehaviourRegistry::EndOfFrame() {
  if (!delayed_.empty()) {
    const double now = clock_.time();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      if (!it->target) {
        it = delayed_.erase(it);
      } else if (it->at <= now + kTimeEpsilon) {
        destroyQueue_.push_back(it->target);
        it = delayed_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Destroy callbacks may ask for more destruction; that is carried out in the same pass.
  for (int round = 0; !destroyQueue_.empty() && round < 100; ++round) {
    std::vector<Handle<Object>>& queue = destroyBatch_;
    queue.clear();
    queue.swap(destroyQueue_);
    UnlistDoomedSiblings(queue);
    for (auto& h : queue)
      if (Object* o = h.get()) {
        batchEntry_ = o;
        DestroyImmediate(o);
      }
    batchEntry_ = nullptr;
    unlisted_.clear();
    queue.clear();
  }
  CompactBehaviours();
}

void BehaviourRegistry::UnlistDoomedSiblings(const std::vector<Handle<Object>>& queue) {
  // A parent that goes too takes its children with it, so only surviving parents are unlisted
  // from; each once, however many of its children go.
  for (const auto& h : queue) {
    auto* so = dynamic_cast<SceneObject*>(h.get());
    Transform* parent = so ? so->transform().parent_ : nullptr;
    if (!parent || parent->owner_.destroyRequested()) continue;
    so->transform().unlisted_ = true;
    unlisted_.emplace_back(so);
    if (parent->unlistPending_) continue;
    parent->unlistPending_ = true;
    doomedParents_.push_back(parent);
  }
  for (Transform* parent : doomedParents_) {
    parent->unlistPending_ = false;
    parent->UnlistMarkedChildren();
  }
  doomedParents_.clear();
}

void BehaviourRegistry::RelistUnder(SceneObject* root) {
  // A callback of the batch deletes an object outright: the batch's unlisted children under it go
  // with it, as they would have had they still been listed.
  for (auto& h : unlisted_) {
    SceneObject* so = h.get();
    if (!so || !so->transform().unlisted_) continue;
    Transform& t = so->transform();
    if (!t.parent_->IsChildOf(root->transform())) continue;
    t.unlisted_ = false;
    t.parent_->children_.push_back(&t);
    t.Moved();  // its parent may have moved while it was out of the list
  }
}

void BehaviourRegistry::DeleteTree(SceneObject* object) {
  if (object != batchEntry_ && !unlisted_.empty()) RelistUnder(object);
  const size_t base = behaviourStack_.size();
  object->VisitDepthFirst(true, [&](const SceneObject& o) {
    const_cast<SceneObject&>(o).destroyRequested_ = true;
    for (auto& c : o.components())
      if (auto* b = c->AsBehaviour(); b && b->awoken_) behaviourStack_.emplace_back(b);
    return true;
  });
  const size_t end = behaviourStack_.size();
  for (size_t k = base; k < end; ++k)
    if (Behaviour* b = behaviourStack_[k].get(); b && b->enableCalled_) CallDisable(*b);
  for (size_t k = base; k < end; ++k)
    if (Behaviour* b = behaviourStack_[k].get()) {
      RemoveBehaviour(*b);
      b->OnDestroy();
    }
  behaviourStack_.resize(base);
  object->transform().DetachFromParent();
  delete object;
}

void BehaviourRegistry::DeleteComponent(Component* c) {
  if (auto* b = c->AsBehaviour(); b && b->awoken_) {
    if (b->enableCalled_) CallDisable(*b);
    RemoveBehaviour(*b);
    b->OnDestroy();
  }
  SceneObject::NoteStructureChange();
  auto& list = c->gameObject().components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
}

void BehaviourRegistry::DeleteAll(SceneManager& scenes) {
  for (auto& scene : scenes.allScenes())
    for (SceneObject* root : std::vector<SceneObject*>(scene->GetRootGameObjects()))
      DeleteTree(root);
  // OnDestroy callbacks may have queued more requests during the loop; they are dropped here, not
  // carried out.
  destroyQueue_.clear();
  delayed_.clear();
}

}  // namespace platform
