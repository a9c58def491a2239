// Re-forming the crowd: followers created at the root or removed, a fresh disc of slots behind the
// leader, and the greedy nearest-first matching of followers to slots.
#include "game/crowd/crowd_formation.h"

#include <algorithm>
#include <limits>

#include "game/crowd/formation_matching.h"
#include "game/support/crowd_random.h"
#include "game/support/utils.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"

// ---- Followers ----------------------------------------------------------------------------------

int CrowdFormation::Add(const platform::Template& pTemplate, int pCount, const Place& pPlace) {
  const glm::vec3 at = pPlace.root.position();
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  int added = 0;
  for (; added < pCount; ++added) {
    // Every copy starts on the same point, the root's position. They spread out later, once
    // Reposition has given each one an offset and Walk moves it there.
    platform::SceneObject* copy = platform::Instantiate(pTemplate, at, identity, &pPlace.container);
    Player_Character* follower = copy ? copy->GetComponent<Player_Character>() : nullptr;
    // The count is not advanced for a refused copy, so asking for 5 when the third is refused
    // returns 2.
    if (!follower) break;  // the copy was refused (logged)
    _followers.emplace_back(follower);
  }
  return added;
}

int CrowdFormation::Remove(int pCount, bool pRandom) {
  int removed = 0;
  for (; removed < pCount && !_followers.empty(); ++removed) {
    // The upper bound of the draw is exclusive, so the index stays inside the list. The loop
    // condition guarantees at least one entry here.
    const size_t index =
        pRandom ? static_cast<size_t>(CrowdRandom::Range(0, count())) : _followers.size() - 1;
    if (Player_Character* follower = _followers[index].get())
      platform::engine().Destroy(&follower->gameObject());
    // Erasing in place keeps the rest in order of creation, which the newest-first removal above
    // relies on. An entry whose follower is already gone is still taken out and counted.
    _followers.erase(_followers.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return removed;
}

void CrowdFormation::Clear() {
  for (const auto& handle : _followers)
    if (Player_Character* follower = handle.get())
      platform::engine().Destroy(&follower->gameObject());
  _followers.clear();
}

// ---- Every frame --------------------------------------------------------------------------------

void CrowdFormation::Walk(const glm::vec3& pRootPosition,
                          const Player_Character::ParentFrame& pFrame) {
  // Walks and compacts in one pass: kept is the next free place for a live follower. With A, a
  // destroyed one, C and D, A stays at 0, C moves to 1, D to 2, and the list is cut to 3 in
  // unchanged order.
  size_t kept = 0;
  for (size_t i = 0; i < _followers.size(); ++i) {
    Player_Character* follower = _followers[i].get();
    if (!follower) continue;
    follower->Move(pRootPosition, pFrame);
    if (kept != i) _followers[kept] = std::move(_followers[i]);
    ++kept;
  }
  _followers.resize(kept);
}

void CrowdFormation::Turn(const glm::quat& pTarget,
                          const Player_Character::ParentFrame& pFrame) const {
  for (const auto& handle : _followers)
    if (Player_Character* follower = handle.get()) follower->RotateTowardsVelocity(pTarget, pFrame);
}

// ---- Slots --------------------------------------------------------------------------------------

std::vector<glm::vec3> CrowdFormation::GeneratePositions(const Place& pPlace, int pCount) {
  return Utils::GeneratePointsInsideCircle(
      pPlace.root.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), pPlace.pointRadius, pCount);
}

std::vector<glm::vec3> CrowdFormation::LocalSlots(const platform::Transform& pRoot,
                                                  const std::vector<glm::vec3>& pWorldSlots,
                                                  float pCrowdZOffset) {
  std::vector<glm::vec3> slots;
  slots.reserve(pWorldSlots.size());
  // The points come in world space, and w = 1 below makes the translation apply, so a point at the
  // root's own position becomes the local origin.
  const glm::mat4 toLocal = pRoot.worldToLocalMatrix();
  for (const glm::vec3& world : pWorldSlots) slots.emplace_back(toLocal * glm::vec4(world, 1.0f));
  MoveBehind(slots, pRoot.forward(), pCrowdZOffset);
  return slots;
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
  std::erase_if(_followers, [](const auto& handle) { return !handle; });
  // Runs parallel to the follower list, so an index returned by the matching addresses the same
  // follower in both. The erase above must therefore come first, and the list must not change
  // until the loop below ends.
  std::vector<glm::vec3> positions;
  positions.reserve(_followers.size());
  for (const auto& handle : _followers) {
    handle->SetPositioned(false);
    positions.push_back(handle->transform().localPosition());
  }

  _slots = LocalSlots(pPlace.root, GeneratePositions(pPlace, count()), pPlace.crowdZOffset);
  // One entry per slot: the index of the follower that takes it, or NO_FOLLOWER.
  const std::vector<int> chosen = FormationMatching::Match(positions, _slots, pPass);

  // Slots take their followers in the matching's order, and each draws its jitter (x, then z)
  // in that order.
  const int slotCount = static_cast<int>(_slots.size());
  // After adding, slots are visited from last to first: with 3 slots the order is 2, 1, 0. The
  // order decides which follower receives which random draws.
  const bool backwards = pPass == FormationPass::AfterAdding;
  for (int k = 0; k < slotCount; ++k) {
    const int s = backwards ? slotCount - 1 - k : k;
    const int f = chosen[static_cast<size_t>(s)];
    if (f == FormationMatching::NO_FOLLOWER) continue;
    Player_Character& follower = *_followers[static_cast<size_t>(f)];
    follower.SetPositioned(true);
    // Two separate statements fix x before z; as arguments of a single constructor call the draws
    // could happen in either order.
    const float jx = CrowdRandom::Range(-JITTER, JITTER);
    const float jz = CrowdRandom::Range(-JITTER, JITTER);
    follower.SetOffset(_slots[static_cast<size_t>(s)] + glm::vec3(jx, 0, jz));
  }
}
