// Re-forming the crowd: followers created at the root or removed, a fresh disc of slots behind the
// leader, and the greedy nearest-first matching of followers to slots.
#include "game/crowd/crowd_formation.h"

#include <algorithm>
#include <limits>

#include "game/crowd/formation_matching.h"
#include "game/support/crowd_random.h"
#include "game/support/utils.h"
#include "platform/base/clock.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/presentation/animator.h"
#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_runner.h"

// ---- Followers ----------------------------------------------------------------------------------

int CrowdFormation::Add(const platform::Template& pTemplate, int pCount, const Place& pPlace) {
  const glm::vec3 at = pPlace.root.position();
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  int added = 0;
  for (; added < pCount; ++added) {
    platform::SceneObject* copy = TakeSpare(pTemplate);
    if (copy) {
      // As a copy made now would be: under the container, placed, then live.
      copy->transform().SetParent(&pPlace.container, false);
      copy->transform().SetPosition(at);
      copy->transform().SetRotation(identity);
      copy->SetActive(true);
    } else {
      copy = platform::Instantiate(pTemplate, at, identity, &pPlace.container);
    }
    Player_Character* follower = copy ? copy->GetComponent<Player_Character>() : nullptr;
    if (!follower) break;  // the copy was refused (logged)
    _followers.emplace_back(follower);
    _animators.emplace_back(follower->animator());
    _walkers.push_back(WalkerOf(*follower));
    _parentsKnownAt = 0;
  }
  return added;
}

CrowdFormation::~CrowdFormation() {
  for (std::size_t i = 0; i < _walkers.size(); ++i) Release(i);
}

CrowdFormation::Walker CrowdFormation::WalkerOf(Player_Character& pFollower) {
  platform::Animator* animator = pFollower.animator();
  platform::AnimatorClock* clock = animator ? TakeClock() : nullptr;
  if (animator && _drivesClocks) animator->DriveClock(clock);
  return {&pFollower.transform(), pFollower.offset(),      pFollower.speed(),
          pFollower.zSpeed,       pFollower.rotationSpeed, clock};
}

void CrowdFormation::Release(std::size_t pIndex) {
  Walker& walker = _walkers[pIndex];
  if (!walker.clock) return;
  if (platform::Animator* animator = _animators[pIndex].get()) animator->DriveClock(nullptr);
  _freeClocks.push_back(walker.clock);
  walker.clock = nullptr;
}

platform::AnimatorClock* CrowdFormation::TakeClock() {
  ReserveClocks(1);
  platform::AnimatorClock* clock = _freeClocks.back();
  _freeClocks.pop_back();
  return clock;
}

void CrowdFormation::ReserveClocks(std::size_t pCount) {
  constexpr std::size_t BLOCK = 1024;
  while (_freeClocks.size() < pCount) {
    const auto& block =
        _clockBlocks.emplace_back(std::make_unique<platform::AnimatorClock[]>(BLOCK));
    // Room for every place of the store, so that freeing one never allocates.
    _freeClocks.reserve(_clockBlocks.size() * BLOCK);
    // Handed out from the block's start on.
    for (std::size_t k = BLOCK; k-- > 0;) _freeClocks.push_back(&block[k]);
  }
}

void CrowdFormation::DriveClocks(bool pDrive) {
  if (_drivesClocks == pDrive) return;
  _drivesClocks = pDrive;
  for (std::size_t i = 0; i < _walkers.size(); ++i)
    if (platform::Animator* animator = _animators[i].get())
      animator->DriveClock(pDrive ? _walkers[i].clock : nullptr);
}

void CrowdFormation::MoveEntry(std::size_t pTo, std::size_t pFrom) {
  _followers[pTo] = std::move(_followers[pFrom]);
  _walkers[pTo] = _walkers[pFrom];
  _animators[pTo] = std::move(_animators[pFrom]);
}

void CrowdFormation::KeepEntries(std::size_t pCount) {
  _followers.resize(pCount);
  _walkers.resize(pCount);
  _animators.resize(pCount);
}

void CrowdFormation::Erase(std::size_t pIndex) {
  Release(pIndex);
  _followers.erase(_followers.begin() + static_cast<std::ptrdiff_t>(pIndex));
  _animators.erase(_animators.begin() + static_cast<std::ptrdiff_t>(pIndex));
  _walkers.erase(_walkers.begin() + static_cast<std::ptrdiff_t>(pIndex));
}

// ---- Spare followers ----------------------------------------------------------------------------

platform::SceneObject* CrowdFormation::TakeSpare(const platform::Template& pTemplate) {
  if (&pTemplate != _spareTemplate) return nullptr;
  while (_nextSpare < _spares.size()) {
    Spare& spare = _spares[_nextSpare++];
    platform::SceneObject* object = spare.object.get();
    spare.object.Reset();
    if (!object || object->destroyRequested()) continue;
    for (const auto& collider : spare.colliders)
      if (platform::Collider* c = collider.get()) c->SetEnabled(true);
    return object;
  }
  return nullptr;
}

void CrowdFormation::ReserveSpares(const platform::Template& pTemplate, int pCount,
                                   const Place& pPlace) {
  platform::Engine& engine = platform::engine();
  std::erase_if(_spares, [](const Spare& spare) {
    return !spare.object || spare.object->destroyRequested();
  });
  _nextSpare = 0;
  if (_spareTemplate != &pTemplate) {
    for (const Spare& spare : _spares) engine.Destroy(spare.object.get());
    _spares.clear();
    _spareTemplate = &pTemplate;
  }
  if (!_spareHolder || _spareHolder->destroyRequested()) {
    platform::SceneObject* holder = engine.CreateObject("Spare followers");
    holder->SetActive(false);
    holder->transform().SetParent(&pPlace.container, false);
    _spareHolder = holder;
  }
  platform::Transform& holder = _spareHolder->transform();
  while (static_cast<int>(_spares.size()) < pCount) {
    platform::SceneObject* object = platform::Instantiate(pTemplate, &holder);
    if (!object) break;  // refused (logged); Add will log it again when it makes one
    object->SetActive(false);
    Spare& spare = _spares.emplace_back();
    spare.object = object;
    object->VisitDepthFirst(true, [&](const platform::SceneObject& o) {
      for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<platform::Collider*>(c.get());
            collider && collider->enabled())
          spare.colliders.emplace_back(collider);
      return true;
    });
    // Last made, first switched off: each is the physics world's newest then, and the order of
    // the others stays as it was.
    for (auto it = spare.colliders.rbegin(); it != spare.colliders.rend(); ++it)
      (*it)->SetEnabled(false);
  }
  if (_spares.empty()) return;
  // Room for handing every spare out and taking it away again.
  const size_t more = _spares.size();
  _followers.reserve(_followers.size() + more);
  _walkers.reserve(_walkers.size() + more);
  _animators.reserve(_animators.size() + more);
  ReserveClocks(more);
  for (auto* list : {&_positions, &_worldSlots, &_slots}) list->reserve(_followers.capacity());
  _chosen.reserve(_followers.capacity());
  FormationMatching::Reserve(static_cast<int>(_followers.capacity()));
  size_t behaviours = 0;
  _spares.front().object->VisitDepthFirst(true, [&](const platform::SceneObject& o) {
    for (const auto& c : o.components())
      if (c->AsBehaviour()) ++behaviours;
    return true;
  });
  engine.scenes().lifecycle().Reserve(behaviours * more);
  engine.routines().Reserve(more);
  engine.tweens().Reserve(engine.tweens().activeCount() + more);
  pPlace.container.ReserveChildren(pPlace.container.childCount() + more);
}

int CrowdFormation::Remove(int pCount, bool pRandom) {
  int removed = 0;
  for (; removed < pCount && !_followers.empty(); ++removed) {
    const size_t index =
        pRandom ? static_cast<size_t>(CrowdRandom::Range(0, count())) : _followers.size() - 1;
    if (Player_Character* follower = _followers[index].get())
      platform::engine().Destroy(&follower->gameObject());
    Erase(index);
  }
  return removed;
}

void CrowdFormation::Clear() {
  for (const auto& handle : _followers)
    if (Player_Character* follower = handle.get())
      platform::engine().Destroy(&follower->gameObject());
  for (std::size_t i = 0; i < _walkers.size(); ++i) Release(i);
  _followers.clear();
  _animators.clear();
  _walkers.clear();
}

// ---- Every frame --------------------------------------------------------------------------------

void CrowdFormation::Step(const Walker& pWalker, const glm::vec3& pRootPosition, float pDt,
                          const Player_Character::ParentFrame& pFrame,
                          const glm::quat* pLocalLook) {
  platform::Transform& transform = *pWalker.transform;
  transform.SetLocalPosition(Player_Character::WalkedLocalPosition(
      transform.localPosition(), pRootPosition + pWalker.offset, pDt * pWalker.xSpeed,
      pDt * pWalker.zSpeed, pFrame));
  if (!pLocalLook) return;
  const float factor = std::clamp(pDt * pWalker.rotationSpeed, 0.0f, 1.0f);
  transform.SetLocalRotation(
      Player_Character::TurnedLocalRotation(transform.localRotation(), *pLocalLook, factor));
}

void CrowdFormation::Walk(const glm::vec3& pRootPosition,
                          const Player_Character::ParentFrame& pFrame,
                          const std::optional<glm::quat>& pTurnTo) {
  // With no object deleted since the last walk, every follower and animator that walk found live
  // still is: this one reads none of their handles. The walk's own steps delete nothing.
  // With no parent changed anywhere since a walk that found every follower under this walk's
  // parent, they all still are: this one reads none of their parent pointers.
  const uint64_t structure = platform::SceneObject::structureSerial();
  const bool parentsKnown = structure == _parentsKnownAt && pFrame.parent == _knownParent;
  const uint64_t deleted = platform::Object::deletedCount();
  bool allUnderFrame;
  if (deleted == _deletedAtLastWalk) {
    allUnderFrame = WalkAll<false>(pRootPosition, pFrame, pTurnTo, parentsKnown);
  } else {
    allUnderFrame = WalkAll<true>(pRootPosition, pFrame, pTurnTo, parentsKnown);
    _deletedAtLastWalk = deleted;
  }
  _parentsKnownAt = allUnderFrame ? structure : 0;
  _knownParent = pFrame.parent;
}

template <bool Checked>
bool CrowdFormation::WalkAll(const glm::vec3& pRootPosition,
                             const Player_Character::ParentFrame& pFrame,
                             const std::optional<glm::quat>& pTurnTo, bool pParentsKnown) {
  const float dt = platform::engine().clock().deltaTime();
  const glm::quat localLook =
      pTurnTo ? Player_Character::LocalLookRotation(*pTurnTo, pFrame) : glm::quat(1, 0, 0, 0);
  // Transforms and the handles' anchors lie scattered over the heap: each is asked for this many
  // followers ahead, so that its cache line is on its way by the time the walk reaches it.
  constexpr std::size_t AHEAD = 24;
  const std::size_t total = _followers.size();
  std::size_t kept = 0;
  bool allUnderFrame = true;
  for (std::size_t i = 0; i < total; ++i) {
    if (i + AHEAD < total) {
      const Walker& ahead = _walkers[i + AHEAD];
      if constexpr (Checked) _followers[i + AHEAD].Prefetch();
      // What the walk reads and writes of a transform, from its local position to its validity
      // flag (or to its parent pointer when it reads that too), lies within its first 29 (40)
      // bytes: two lines when the transform straddles them.
      const auto* transform = reinterpret_cast<const char*>(ahead.transform);
      __builtin_prefetch(transform, 1);
      __builtin_prefetch(transform + (pParentsKnown ? 28 : 39), 1);
      if constexpr (Checked)
        if (ahead.clock) _animators[i + AHEAD].Prefetch();
    }
    // Followers destroyed by something else than the crowd drop out, and their transforms with
    // them, before anything reads those.
    if constexpr (Checked) {
      if (!_followers[i]) {
        Release(i);
        continue;
      }
    }
    Walker& walker = _walkers[i];
    const platform::Transform* parent = pParentsKnown ? pFrame.parent : walker.transform->parent();
    // A follower moved under another parent walks in that parent's space, as its own Move does.
    if (parent == pFrame.parent) {
      Step(walker, pRootPosition, dt, pFrame, pTurnTo ? &localLook : nullptr);
    } else {
      allUnderFrame = false;
      const auto own = Player_Character::ParentFrame::Of(parent);
      const glm::quat ownLook =
          pTurnTo ? Player_Character::LocalLookRotation(*pTurnTo, own) : glm::quat(1, 0, 0, 0);
      Step(walker, pRootPosition, dt, own, pTurnTo ? &ownLook : nullptr);
    }
    if constexpr (Checked) {
      // An animator deleted on its own leaves its clock, so that later walks leave it alone.
      if (!_animators[i]) Release(i);
      if (_drivesClocks && walker.clock) walker.clock->Advance(dt);
      if (kept != i) MoveEntry(kept, i);
      ++kept;
    } else {
      if (_drivesClocks && walker.clock) walker.clock->Advance(dt);
    }
  }
  if constexpr (Checked) KeepEntries(kept);
  return allUnderFrame;
}

// ---- Slots --------------------------------------------------------------------------------------

std::vector<glm::vec3> CrowdFormation::GeneratePositions(const Place& pPlace, int pCount) {
  std::vector<glm::vec3> positions;
  GeneratePositions(pPlace, pCount, positions);
  return positions;
}

void CrowdFormation::GeneratePositions(const Place& pPlace, int pCount,
                                       std::vector<glm::vec3>& pPositions) {
  Utils::GeneratePointsInsideCircle(pPlace.root.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                    pPlace.pointRadius, pCount, pPositions);
}

std::vector<glm::vec3> CrowdFormation::LocalSlots(const platform::Transform& pRoot,
                                                  const std::vector<glm::vec3>& pWorldSlots,
                                                  float pCrowdZOffset) {
  std::vector<glm::vec3> slots;
  LocalSlots(pRoot, pWorldSlots, pCrowdZOffset, slots);
  return slots;
}

void CrowdFormation::LocalSlots(const platform::Transform& pRoot,
                                const std::vector<glm::vec3>& pWorldSlots, float pCrowdZOffset,
                                std::vector<glm::vec3>& pSlots) {
  pSlots.clear();
  pSlots.reserve(pWorldSlots.size());
  const glm::mat4 toLocal = pRoot.worldToLocalMatrix();
  for (const glm::vec3& world : pWorldSlots) pSlots.emplace_back(toLocal * glm::vec4(world, 1.0f));
  MoveBehind(pSlots, pRoot.forward(), pCrowdZOffset);
}

void CrowdFormation::MoveBehind(std::vector<glm::vec3>& pSlots, const glm::vec3& pForward,
                                float pCrowdZOffset) {
  // Starting from minus infinity lets a disc lying wholly at negative z yield its true front. With
  // no slots the value stays infinite, but then the loop below has nothing to move.
  float zMax = -std::numeric_limits<float>::infinity();
  for (const glm::vec3& slot : pSlots) zMax = std::max(zMax, slot.z);
  // One shift for all slots keeps the disc's shape. With zMax 1.5, an offset of 0.5 and forward
  // (0, 0, 1), everything moves back by 2 and the front slot lands at z = -0.5.
  const glm::vec3 back = (zMax + pCrowdZOffset) * pForward;
  for (glm::vec3& slot : pSlots) slot -= back;
}

void CrowdFormation::Reposition(FormationPass pPass, const Place& pPlace) {
  // Followers destroyed by something else than the crowd take no slot.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _followers.size(); ++i) {
    if (!_followers[i]) {
      Release(i);
      continue;
    }
    if (kept != i) MoveEntry(kept, i);
    ++kept;
  }
  KeepEntries(kept);
  // The working lists are members, so that a re-formation allocates nothing once they are large
  // enough.
  _positions.clear();
  for (const auto& handle : _followers) {
    handle->SetPositioned(false);
    _positions.push_back(handle->transform().localPosition());
  }

  GeneratePositions(pPlace, count(), _worldSlots);
  LocalSlots(pPlace.root, _worldSlots, pPlace.crowdZOffset, _slots);
  FormationMatching::Match(_positions, _slots, pPass, _chosen);
  const std::vector<int>& chosen = _chosen;

  // Slots take their followers in the matching's order, and each draws its jitter (x, then z)
  // in that order.
  const int slotCount = static_cast<int>(_slots.size());
  const bool backwards = pPass == FormationPass::AfterAdding;
  for (int k = 0; k < slotCount; ++k) {
    const int s = backwards ? slotCount - 1 - k : k;
    const int f = chosen[static_cast<size_t>(s)];
    if (f == FormationMatching::NO_FOLLOWER) continue;
    Player_Character& follower = *_followers[static_cast<size_t>(f)];
    follower.SetPositioned(true);
    const float jx = CrowdRandom::Range(-JITTER, JITTER);
    const float jz = CrowdRandom::Range(-JITTER, JITTER);
    const glm::vec3 offset = _slots[static_cast<size_t>(s)] + glm::vec3(jx, 0, jz);
    follower.SetOffset(offset);
    _walkers[static_cast<size_t>(f)].offset = offset;
  }
}
