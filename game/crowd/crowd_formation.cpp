// Re-forming the crowd: followers created at the root or removed, a fresh disc of slots behind the
// leader, and the greedy nearest-first matching of followers to slots.
#include "game/crowd/crowd_formation.h"

#include <algorithm>
#include <limits>

#include "game/crowd/crowd_member.h"
#include "game/support/crowd_random.h"
#include "game/crowd/formation_matching.h"
#include "game/crowd/player_controller.h"
#include "game/support/utils.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

std::vector<glm::vec3> CrowdFormation::LocalSlots(const platform::Transform& pRoot,
                                                  const std::vector<glm::vec3>& pWorldSlots,
                                                  float pCrowdZOffset) {
  std::vector<glm::vec3> slots;
  slots.reserve(pWorldSlots.size());
  const glm::mat4 toLocal = pRoot.worldToLocalMatrix();
  float zMax = -std::numeric_limits<float>::infinity();
  for (const glm::vec3& world : pWorldSlots) {
    slots.emplace_back(toLocal * glm::vec4(world, 1.0f));
    zMax = std::max(zMax, slots.back().z);
  }
  const glm::vec3 back = (zMax + pCrowdZOffset) * pRoot.forward();
  for (glm::vec3& slot : slots) slot -= back;
  return slots;
}

std::vector<glm::vec3> PlayerController::GeneratePositions(int pCount) const {
  return Utils::GeneratePointsInsideCircle(
      _transform->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), playerCharactersRadius, pCount);
}

void PlayerController::AddPlayerCharacter(int pCount, bool pRepositionCrowd) {
  if (pCount > 0 && !playerCharacterPrefab) {
    platform::Log::Error(
        "PlayerController: playerCharacterPrefab names no template; no follower "
        "is added");
    pCount = 0;
  }
  platform::SceneObject* container = characterContainer.get();
  platform::Transform* parent = container ? &container->transform() : _transform;
  const glm::vec3 at = _transform->position();
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < pCount; ++i) {
    platform::SceneObject* copy =
        platform::Instantiate(*playerCharacterPrefab.asset(), at, identity, parent);
    Player_Character* follower = copy ? copy->GetComponent<Player_Character>() : nullptr;
    if (!follower) break;  // the copy was refused (logged)
    _playerCharacters.emplace_back(follower);
    UpdateCharacterCount(followerCount() + 1);
  }
  if (pRepositionCrowd) RepositionCrowdAfterAdding();
}

void PlayerController::RemovePlayerCharacter(int pCount, bool pRepositionCrowd,
                                             bool pRemoveRandom) {
  if (_playerCharacters.empty()) return;
  for (int i = 0; i < pCount && !_playerCharacters.empty(); ++i) {
    const size_t index = pRemoveRandom ? static_cast<size_t>(CrowdRandom::Range(0, followerCount()))
                                       : _playerCharacters.size() - 1;
    if (Player_Character* follower = _playerCharacters[index].get())
      platform::engine().Destroy(&follower->gameObject());
    _playerCharacters.erase(_playerCharacters.begin() + static_cast<std::ptrdiff_t>(index));
    UpdateCharacterCount(followerCount() + 1);
  }
  if (pRepositionCrowd) RepositionCrowdAfterRemoving();
}

void PlayerController::RepositionCrowdAfterAdding() {
  RepositionCrowd(FormationPass::AfterAdding);
}

void PlayerController::RepositionCrowdAfterRemoving() {
  RepositionCrowd(FormationPass::AfterRemoving);
}

void PlayerController::RepositionCrowd(FormationPass pPass) {
  // Followers destroyed by something else than the crowd take no slot.
  std::erase_if(_playerCharacters, [](const auto& handle) { return !handle; });
  const int count = followerCount();
  std::vector<glm::vec3> positions;
  positions.reserve(_playerCharacters.size());
  for (const auto& handle : _playerCharacters) {
    handle->SetPositioned(false);
    positions.push_back(handle->transform().localPosition());
  }

  _playerCharacterPositions =
      CrowdFormation::LocalSlots(*_transform, GeneratePositions(count), crowdZOffset);
  const std::vector<int> chosen =
      FormationMatching::Match(positions, _playerCharacterPositions, pPass);

  // Slots take their followers in the matching's order, and each draws its jitter (x, then z)
  // in that order.
  const int slots = static_cast<int>(_playerCharacterPositions.size());
  const bool backwards = pPass == FormationPass::AfterAdding;
  for (int k = 0; k < slots; ++k) {
    const int s = backwards ? slots - 1 - k : k;
    const int f = chosen[static_cast<size_t>(s)];
    if (f == FormationMatching::NO_FOLLOWER) continue;
    Player_Character& follower = *_playerCharacters[static_cast<size_t>(f)];
    follower.SetPositioned(true);
    const float jx = CrowdRandom::Range(-CrowdFormation::JITTER, CrowdFormation::JITTER);
    const float jz = CrowdRandom::Range(-CrowdFormation::JITTER, CrowdFormation::JITTER);
    follower.SetOffset(_playerCharacterPositions[static_cast<size_t>(s)] + glm::vec3(jx, 0, jz));
  }
}
