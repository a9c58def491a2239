// The behaviours' bookkeeping, owned by the engine and not for game code: registration when a
// behaviour is created, its creation and enable callbacks, the pending first starts, the frame
// list in run order (execution order, then creation order), trigger delivery, and destruction at
// the end of the frame. The scene model reaches it through BehaviourLifecycle; the engine's frame
// calls the phases below.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/object.h"

namespace platform {

class Behaviour;
class Clock;
class Collider;
class Component;
class RoutineRunner;
class SceneManager;
class Transform;

// The order behaviours run in: lower execution order first, ties in creation order.
bool RunsBefore(const Behaviour& a, const Behaviour& b);

class BehaviourRegistry final : public BehaviourLifecycle {
 public:
  // Both outlive the registry.
  BehaviourRegistry(Clock& clock, RoutineRunner& routines);
  ~BehaviourRegistry() override;
  BehaviourRegistry(const BehaviourRegistry&) = delete;
  BehaviourRegistry& operator=(const BehaviourRegistry&) = delete;

  // --- BehaviourLifecycle ---
  void OnBehaviourAdded(Behaviour& behaviour) override;
  void OnActivationChanged(SceneObject& object, bool nowActive) override;
  void OnBehaviourEnabledChanged(Behaviour& behaviour) override;
  void OnUpdateResumed(Behaviour& behaviour) override;
  void SuspendCallbacks() override { ++suspended_; }
  void ResumeCallbacks() override { --suspended_; }
  bool callbacksSuspended() const override { return suspended_ > 0; }
  void Activate(SceneObject& root) override;
  void Destroy(Object* object, float delay = 0) override;
  void DestroyImmediate(Object* object) override;
  void DeleteTree(SceneObject* root) override;
  void Reserve(size_t count) override;

  // --- Frame phases, called by the engine in this order ---
  // Each first takes in the behaviours created since the last phase and runs pending starts, then
  // calls every started, enabled behaviour in run order.
  void FixedUpdate();
  void Update();
  void LateUpdate();
  // Carries out the destructions asked for (and the delayed ones now due), then drops the
  // destroyed behaviours from the frame list.
  void EndOfFrame();

  // Trigger report from physics: OnTriggerEnter on the awake behaviours of `target`'s active
  // object (enabled or not, as the engine always did), with the other collider.
  void SendTriggerEnter(SceneObject& target, Collider& other);
  void SendApplicationQuit();
  void SendApplicationFocus(bool hasFocus);
  // Deletes every object of every scene with its callbacks and forgets pending destructions; the
  // engine's last step.
  void DeleteAll(SceneManager& scenes);

 private:
  static constexpr int kFixedPhase = 0, kUpdatePhase = 1, kLatePhase = 2;
  template <class F>
  void ForEachStarted(int phase, F&& call);
  const std::vector<uint32_t>& PhaseList(int phase);
  static uint8_t PhaseBit(int phase);
  void RunPendingStarts();
  void CallEnable(Behaviour& b);
  void CallDisable(Behaviour& b);
  void RemoveBehaviour(Behaviour& b);
  void CompactBehaviours();
  void MergeAdded();
  // The Update list's changes since it was made, applied without making it again: idle
  // behaviours the walk passed (droppedAt_) leave it, resumed ones (resumed_) join it in run
  // order.
  void ApplyUpdateListChanges();
  void DeleteComponent(Component* c);

  Clock& clock_;
  RoutineRunner& routines_;

  // Live behaviours in run order; removed ones become null and are compacted at the end of the
  // frame. New behaviours wait in added_ until the next phase.
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> added_;       // nulled when removed before joining
  std::vector<Behaviour*> startQueue_;  // nulled when removed before starting
  // Per phase (fixed, per-frame, after-update): the slots in behaviours_ of those that have the
  // step, in run order; stale once behaviours_ is re-indexed or a step is found missing.
  std::vector<uint32_t> phases_[3];
  bool phaseStale_[3] = {true, true, true};
  // The Update list's pending changes (ApplyUpdateListChanges): positions in it of idle
  // behaviours passed by the last walk, in walk order, and slots of resumed behaviours.
  std::vector<uint32_t> droppedAt_;
  std::vector<uint32_t> resumed_;
  std::vector<uint32_t> updateScratch_;  // the Update list being remade; swapped in
  // While the Update calls are walked: the slot of the behaviour being called, and the slots of
  // behaviours resumed since whose place is still ahead of it (a min-heap), called in turn.
  bool walkingUpdate_ = false;
  uint32_t walkSlot_ = 0;
  std::vector<uint32_t> resumedAhead_;
  bool phasesStale_ = true;
  uint64_t nextCreationIndex_ = 1;
  bool behavioursDirty_ = false;

  struct DelayedDestroy {
    Handle<Object> target;
    double at;
  };
  std::vector<DelayedDestroy> delayed_;
  std::vector<Handle<Object>> destroyQueue_;
  // The end-of-frame batch: siblings going together leave their parent's child list in one pass.
  void UnlistDoomedSiblings(const std::vector<Handle<Object>>& queue);
  void RelistUnder(SceneObject* root);
  std::vector<Transform*> doomedParents_;      // scratch of UnlistDoomedSiblings
  std::vector<Handle<SceneObject>> unlisted_;  // this batch's unlisted objects
  const Object* batchEntry_ = nullptr;         // the batch's object being destroyed now
  int suspended_ = 0;

  // Working lists kept from frame to frame, so that a frame that creates, starts, disables or
  // destroys objects reuses their storage. The two stacks may be used by nested calls (an Awake
  // that creates objects, an OnDestroy that destroys more): each call works above the size it
  // found and cuts the stack back to it when done.
  std::vector<Handle<SceneObject>> objectStack_;
  std::vector<Handle<Behaviour>> behaviourStack_;
  std::vector<Behaviour*> startBatch_;        // the queue being started; swapped with startQueue_
  std::vector<Behaviour*> merged_;            // behaviours_ and added_ merged; swapped in
  std::vector<Handle<Object>> destroyBatch_;  // the queue being destroyed; swapped with it
};

}  // namespace platform
