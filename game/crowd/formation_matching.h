// Matching of the crowd's followers to the slots of a freshly generated formation: slot by slot,
// each slot takes the nearest follower that has no slot yet. Pure functions, no scene access.
#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

// Which re-formation is running; it fixes the order in which slots choose and followers are
// scanned (the first scanned wins among equally near followers).
enum class FormationPass {
  // Slots from the last (the rim) to the first (the centre); followers scanned first to last.
  AfterAdding,
  // Slots from the first to the last; followers scanned last to first.
  AfterRemoving,
};

class FormationMatching {
 public:
  FormationMatching() = delete;

  // Entry of a slot that no follower took.
  static constexpr int NO_FOLLOWER = -1;
  // A follower this far from a slot, or farther, is never given that slot.
  static constexpr float MAX_DISTANCE = 999.0f;

  // Straight-line distance between a slot and a follower, in float, and its square (the value
  // under the root). Both matchers compare exactly these values, so they break ties identically.
  static float SquaredDistance(const glm::vec3& pSlot, const glm::vec3& pFollower) {
    const float dx = pSlot.x - pFollower.x;
    const float dy = pSlot.y - pFollower.y;
    const float dz = pSlot.z - pFollower.z;
    return dx * dx + dy * dy + dz * dz;
  }
  static float Distance(const glm::vec3& pSlot, const glm::vec3& pFollower) {
    return std::sqrt(SquaredDistance(pSlot, pFollower));
  }

  // ---- Matching ---------------------------------------------------------------------------------
  // All three return, per slot index, the index of the follower that took it, or NO_FOLLOWER.
  // Positions are the followers' current local positions and the slots, in the same space. The
  // counts may differ; each follower takes at most one slot. All three give the same assignment,
  // ties included.

  // The plain form: every slot scans every follower. Quadratic; kept as the definition.
  static std::vector<int> MatchQuadratic(const std::vector<glm::vec3>& pFollowers,
                                         const std::vector<glm::vec3>& pSlots, FormationPass pPass);

  // Nearest-follower queries on a k-d tree (FollowerTree) whose followers are removed as they
  // are placed.
  static std::vector<int> MatchWithTree(const std::vector<glm::vec3>& pFollowers,
                                        const std::vector<glm::vec3>& pSlots, FormationPass pPass);

  // The plain scan for small crowds, where building a tree costs more than it saves; the tree
  // otherwise, handing the remaining slots to the plain scan if the tree turns out unable to
  // prune the layout. Use this one in the game.
  static std::vector<int> Match(const std::vector<glm::vec3>& pFollowers,
                                const std::vector<glm::vec3>& pSlots, FormationPass pPass);
  // The same, written over `pFollowerOfSlot` (which keeps its capacity). Small crowds, the game's,
  // then allocate nothing once the lists are large enough; large ones still build a tree.
  static void Match(const std::vector<glm::vec3>& pFollowers, const std::vector<glm::vec3>& pSlots,
                    FormationPass pPass, std::vector<int>& pFollowerOfSlot);
  // Makes the small crowds' working lists large enough for `pFollowers` followers now, so that
  // the matchings of play do not grow them.
  static void Reserve(int pFollowers);
};
