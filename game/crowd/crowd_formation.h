// The crowd's formation: the slots of a fresh sunflower disc for the followers, in the crowd
// root's local space and moved back so that the disc trails behind the leader. The crowd
// controller's operations that add, remove and re-place followers (AddPlayerCharacter,
// RemovePlayerCharacter, RepositionCrowdAfterAdding/-Removing, GeneratePositions) are defined in
// crowd_formation.cpp on top of this and of FormationMatching.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace platform {
class Transform;
}

class CrowdFormation {
 public:
  CrowdFormation() = delete;

  // Half-width of the uniform jitter added to every follower's slot, per axis (x and z).
  static constexpr float JITTER = 0.1f;

  // Steps of a re-formation before the matching: `pWorldSlots` (the spiral around the root's
  // world position) converted into the root's local space, then moved back by the largest local
  // z plus pCrowdZOffset along the root's forward direction. In spiral order.
  static std::vector<glm::vec3> LocalSlots(const platform::Transform& pRoot,
                                           const std::vector<glm::vec3>& pWorldSlots,
                                           float pCrowdZOffset);
};
