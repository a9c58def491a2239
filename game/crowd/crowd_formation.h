// The crowd's formation: the followers, in order of creation, and the slots they stand on. The
// slots are a fresh sunflower disc for the number of followers, in the crowd root's local space and
// moved back so that the disc trails behind the leader; at every re-formation the followers are
// matched to the new slots greedily, nearest first (FormationMatching).
//
// Owned by the crowd controller (PlayerController), whose formation operations delegate here and
// which keeps the head-count label. The followers belong to the scene: the formation keeps them by
// handle, creates them from the follower template and asks the engine to destroy them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/crowd/crowd_member.h"
#include "platform/presentation/animator.h"
#include "platform/scene/object.h"

namespace platform {
class Collider;
class Template;
class Transform;
}  // namespace platform

enum class FormationPass;

class CrowdFormation {
 public:
  CrowdFormation() = default;
  // Hands the clocks of the followers' animators that still live back to them.
  ~CrowdFormation();
  CrowdFormation(const CrowdFormation&) = delete;
  CrowdFormation& operator=(const CrowdFormation&) = delete;

  // Half-width of the uniform jitter added to every follower's slot, per axis (x and z).
  static constexpr float JITTER = 0.1f;

  // Where the crowd stands and how it is laid out, as the controller has it authored.
  struct Place {
    const platform::Transform& root;  // the crowd root; the leader stands at it
    platform::Transform& container;   // parent of new followers, at the root's origin
    float pointRadius;                // spacing radius of the spiral
    float crowdZOffset;               // gap between the leader and the front of the formation
  };

  // ---- Followers ----------------------------------------------------------------------------
  const std::vector<platform::Handle<Player_Character>>& followers() const { return _followers; }
  int count() const { return static_cast<int>(_followers.size()); }
  bool empty() const { return _followers.empty(); }

  // Creates up to `pCount` followers from `pTemplate` at the root's world position with the
  // identity rotation, as children of the container, appended in order. Stops at the first copy
  // that is refused (the refusal is logged). Returns how many were created.
  int Add(const platform::Template& pTemplate, int pCount, const Place& pPlace);
  // Destroys up to `pCount` followers and takes them out of the list: the newest first, or each
  // chosen uniformly at random when `pRandom`. Stops when the list is empty. Returns how many.
  int Remove(int pCount, bool pRandom);
  // Destroys every follower and empties the list (the slots stay until the next re-formation).
  void Clear();

  // ---- Spare followers ----------------------------------------------------------------------
  // Builds followers from `pTemplate` ahead of need, until `pCount` wait: inactive, under a holder
  // object (inactive too) below the container, with none of their creation callbacks run. Add
  // hands them out first, oldest first, each placed and activated where and when a new one would
  // be made, so that it starts exactly as a new one (its creation callbacks, and their random
  // draws, run then). Spares of another template are destroyed. Also makes room in the engine's
  // lists (behaviours, routines, tweens) and in the followers' list for that many more, so that
  // handing them out and taking them away later allocates nothing.
  void ReserveSpares(const platform::Template& pTemplate, int pCount, const Place& pPlace);

  // ---- Every frame --------------------------------------------------------------------------
  // Every follower, in list order, walks toward root position + its offset and, given `pTurnTo`,
  // turns toward it (Player_Character::TurnedLocalRotation), in one pass over the followers'
  // walk data. The walk gives the same floats as each follower's own Move. Followers destroyed
  // by something else than the crowd drop out of the list here (read from their handles only
  // when some object was deleted since the last walk; their parents are read only when the
  // scene's structure changed since).
  // The walk also steps every follower's animation clock (Animator::DriveClock), kept in the
  // formation's own memory, while the formation drives them, as it does from the start: whoever
  // owns the formation walks it every frame, or hands the clocks back to the engine with
  // DriveClocks(false) (the crowd controller does when it is disabled). A follower that leaves
  // the formation takes its clock back.
  void Walk(const glm::vec3& pRootPosition, const Player_Character::ParentFrame& pFrame,
            const std::optional<glm::quat>& pTurnTo = std::nullopt);
  void DriveClocks(bool pDrive);

  // ---- Slots --------------------------------------------------------------------------------
  // The slots in the root's local space, in spiral order, as of the last re-formation.
  const std::vector<glm::vec3>& slots() const { return _slots; }

  // A fresh disc of slots for the followers, and each follower matched to one (positioned, with
  // its offset = slot + jitter). `pPass` fixes the order of the matching.
  void Reposition(FormationPass pPass, const Place& pPlace);

  // The spiral of `pCount` points around the root's world position (identity rotation).
  static std::vector<glm::vec3> GeneratePositions(const Place& pPlace, int pCount);
  static void GeneratePositions(const Place& pPlace, int pCount,
                                std::vector<glm::vec3>& pPositions);

  // Steps of a re-formation before the matching: `pWorldSlots` (the spiral around the root's
  // world position) converted into the root's local space, then moved back by the largest local
  // z plus pCrowdZOffset along the root's forward direction. In spiral order.
  static std::vector<glm::vec3> LocalSlots(const platform::Transform& pRoot,
                                           const std::vector<glm::vec3>& pWorldSlots,
                                           float pCrowdZOffset);
  // The same, written over `pSlots` (which keeps its capacity).
  static void LocalSlots(const platform::Transform& pRoot,
                         const std::vector<glm::vec3>& pWorldSlots, float pCrowdZOffset,
                         std::vector<glm::vec3>& pSlots);
  // The last step of LocalSlots on slots already in the root's local space: all moved back by
  // their largest z plus pCrowdZOffset along `pForward`, so that the front-most one lies
  // pCrowdZOffset behind the leader.
  static void MoveBehind(std::vector<glm::vec3>& pSlots, const glm::vec3& pForward,
                         float pCrowdZOffset);

 private:
  // What a frame's walk of one follower reads: its transform, the offset the formation gave it
  // and its follow rates (fixed once a member is awake), copied when it joins, and its animator's
  // clock in the formation's store (null without an animator, or once it is gone). Side by side
  // in list order, one per entry of _followers, so that the walk runs through contiguous memory
  // and touches nothing of the follower but its transform.
  struct Walker {
    platform::Transform* transform;
    glm::vec3 offset;
    float xSpeed;
    float zSpeed;
    float rotationSpeed;
    platform::AnimatorClock* clock;
  };
  Walker WalkerOf(Player_Character& pFollower);
  // Follower pIndex leaving: its animator, when it lives, takes its clock back; the clock's place
  // is free again.
  void Release(std::size_t pIndex);
  // One follower's walk (and turn) of the frame, under pFrame, its parent's placement.
  // pLocalLook: the heading in the parent's space, when the followers turn.
  // The walk of every follower; Checked: reading each follower's and animator's handle first,
  // dropping the followers that are gone. pParentsKnown: every follower stands under pFrame's
  // parent, not read from the transforms. Returns whether every follower walked did.
  template <bool Checked>
  bool WalkAll(const glm::vec3& pRootPosition, const Player_Character::ParentFrame& pFrame,
               const std::optional<glm::quat>& pTurnTo, bool pParentsKnown);
  static void Step(const Walker& pWalker, const glm::vec3& pRootPosition, float pDt,
                   const Player_Character::ParentFrame& pFrame, const glm::quat* pLocalLook);
  // _followers, _walkers and _animators are parallel lists: entry pFrom moved over entry pTo
  // (which is left behind), and the lists cut to their first pCount entries.
  void MoveEntry(std::size_t pTo, std::size_t pFrom);
  void KeepEntries(std::size_t pCount);
  void Erase(std::size_t pIndex);
  // A free place for an animator's clock in the store, and room for at least pCount of them.
  platform::AnimatorClock* TakeClock();
  void ReserveClocks(std::size_t pCount);
  // The next spare of pTemplate, taken out of the spares; null when none waits.
  platform::SceneObject* TakeSpare(const platform::Template& pTemplate);

  std::vector<platform::Handle<Player_Character>> _followers;
  std::vector<Walker> _walkers;
  // The followers' animators (null for one without), one per entry of _followers: read by the
  // walks that read handles only, apart from the walkers so that the others stream fewer bytes.
  std::vector<platform::Handle<platform::Animator>> _animators;
  bool _drivesClocks = true;
  // The store of the followers' animation clocks, in blocks that never move (an animator keeps
  // the address of its clock), and the free places in it.
  std::vector<std::unique_ptr<platform::AnimatorClock[]>> _clockBlocks;
  std::vector<platform::AnimatorClock*> _freeClocks;
  // Objects deleted in the run as of the last walk that read the handles (Object::deletedCount).
  uint64_t _deletedAtLastWalk = 0;
  // The scene's structure (SceneObject::structureSerial) as of the last walk that found every
  // follower under its frame's parent, _knownParent; 0 when the last walk did not, or a follower
  // joined since.
  uint64_t _parentsKnownAt = 0;
  const platform::Transform* _knownParent = nullptr;
  std::vector<glm::vec3> _slots;
  // Re-formation's working lists, kept so that it allocates nothing once they are large enough.
  std::vector<glm::vec3> _positions;
  std::vector<glm::vec3> _worldSlots;
  std::vector<int> _chosen;
  // A spare and the colliders it was built with enabled: those are switched off while it waits
  // and on again just before it goes live, so that the physics world meets them in the order a
  // copy made at that moment would have.
  struct Spare {
    platform::Handle<platform::SceneObject> object;
    std::vector<platform::Handle<platform::Collider>> colliders;
  };
  // Spares in the order they were built; those before _nextSpare were handed out.
  std::vector<Spare> _spares;
  size_t _nextSpare = 0;
  const platform::Template* _spareTemplate = nullptr;
  platform::Handle<platform::SceneObject> _spareHolder;
};
