// Greedy matching of followers to formation slots: the plain double loop, the same choices made
// through nearest-follower queries on a FollowerTree, and the pick between them by size.
#include "game/formation_matching.h"

#include "game/follower_tree.h"

namespace {

// The slot chosen at step `pStep` of the pass.
int SlotAt(FormationPass pPass, int pStep, int pSlotCount) {
  return pPass == FormationPass::AfterAdding ? pSlotCount - 1 - pStep : pStep;
}

// The follower scanned at position `pRank` of the pass; its own inverse.
int FollowerAt(FormationPass pPass, int pRank, int pFollowerCount) {
  return pPass == FormationPass::AfterAdding ? pRank : pFollowerCount - 1 - pRank;
}

}  // namespace

std::vector<int> FormationMatching::MatchQuadratic(const std::vector<glm::vec3>& pFollowers,
                                                   const std::vector<glm::vec3>& pSlots,
                                                   FormationPass pPass) {
  const int followerCount = static_cast<int>(pFollowers.size());
  const int slotCount = static_cast<int>(pSlots.size());
  std::vector<int> followerOfSlot(pSlots.size(), NO_FOLLOWER);
  std::vector<char> positioned(pFollowers.size(), 0);
  for (int step = 0; step < slotCount; ++step) {
    const int slot = SlotAt(pPass, step, slotCount);
    const glm::vec3& slotPosition = pSlots[static_cast<std::size_t>(slot)];
    float bestDistance = MAX_DISTANCE;
    int best = NO_FOLLOWER;
    for (int rank = 0; rank < followerCount; ++rank) {
      const int follower = FollowerAt(pPass, rank, followerCount);
      if (positioned[static_cast<std::size_t>(follower)]) continue;
      const float distance = Distance(slotPosition, pFollowers[static_cast<std::size_t>(follower)]);
      // Strictly nearer only: among equal distances the first one scanned keeps the slot.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = follower;
      }
    }
    if (best == NO_FOLLOWER) continue;
    positioned[static_cast<std::size_t>(best)] = 1;
    followerOfSlot[static_cast<std::size_t>(slot)] = best;
  }
  return followerOfSlot;
}

std::vector<int> FormationMatching::MatchWithTree(const std::vector<glm::vec3>& pFollowers,
                                                  const std::vector<glm::vec3>& pSlots,
                                                  FormationPass pPass) {
  const int followerCount = static_cast<int>(pFollowers.size());
  const int slotCount = static_cast<int>(pSlots.size());
  std::vector<int> followerOfSlot(pSlots.size(), NO_FOLLOWER);

  // The tree knows followers by scan rank, so its lowest-rank tie rule is the scan order's.
  std::vector<glm::vec3> byRank(pFollowers.size());
  for (int rank = 0; rank < followerCount; ++rank) {
    byRank[static_cast<std::size_t>(rank)] =
        pFollowers[static_cast<std::size_t>(FollowerAt(pPass, rank, followerCount))];
  }
  FollowerTree tree(byRank, MAX_DISTANCE, pSlots);

  for (int step = 0; step < slotCount && tree.Count() > 0; ++step) {
    const int slot = SlotAt(pPass, step, slotCount);
    const int rank = tree.Nearest(pSlots[static_cast<std::size_t>(slot)]);
    if (rank < 0) continue;
    tree.Remove(rank);
    followerOfSlot[static_cast<std::size_t>(slot)] = FollowerAt(pPass, rank, followerCount);
  }
  return followerOfSlot;
}

std::vector<int> FormationMatching::Match(const std::vector<glm::vec3>& pFollowers,
                                          const std::vector<glm::vec3>& pSlots,
                                          FormationPass pPass) {
  // Measured: below about 200 followers for 200 slots the plain scan is the quicker.
  constexpr std::size_t TREE_FROM_PAIRS = 200 * 200;
  if (pFollowers.size() * pSlots.size() < TREE_FROM_PAIRS) {
    return MatchQuadratic(pFollowers, pSlots, pPass);
  }
  return MatchWithTree(pFollowers, pSlots, pPass);
}
