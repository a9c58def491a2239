// Greedy matching of followers to formation slots: the plain double loop, the same choices made
// through nearest-follower queries on a FollowerTree, and the pick between them by size.
#include "game/crowd/formation_matching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "game/crowd/follower_tree.h"

namespace {

// Match lets the tree look at this many followers and boxes per slot on average (usually it
// needs fifty to a hundred), or an eighth of the followers if that is more, after a start of this
// many slots' worth.
constexpr long long TREE_BUDGET_PER_SLOT = 128;
constexpr long long TREE_BUDGET_START = 16;

// The slot chosen at step `pStep` of the pass.
int SlotAt(FormationPass pPass, int pStep, int pSlotCount) {
  return pPass == FormationPass::AfterAdding ? pSlotCount - 1 - pStep : pStep;
}

// The follower scanned at position `pRank` of the pass; its own inverse.
int FollowerAt(FormationPass pPass, int pRank, int pFollowerCount) {
  return pPass == FormationPass::AfterAdding ? pRank : pFollowerCount - 1 - pRank;
}

// The plain scan for one slot: the nearest follower not yet positioned, the first scanned among
// equally near ones, or NO_FOLLOWER when none is nearer than MAX_DISTANCE.
int ScanForSlot(const std::vector<glm::vec3>& pFollowers, const glm::vec3& pSlot,
                const std::vector<char>& pPositioned, FormationPass pPass) {
  const int followerCount = static_cast<int>(pFollowers.size());
  float bestDistance = FormationMatching::MAX_DISTANCE;
  int best = FormationMatching::NO_FOLLOWER;
  for (int rank = 0; rank < followerCount; ++rank) {
    const int follower = FollowerAt(pPass, rank, followerCount);
    if (pPositioned[static_cast<std::size_t>(follower)]) continue;
    const float distance =
        FormationMatching::Distance(pSlot, pFollowers[static_cast<std::size_t>(follower)]);
    // Strictly nearer only: among equal distances the first one scanned keeps the slot.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = follower;
    }
  }
  return best;
}

// Slots from step `pFirstStep` of the pass on, by the plain scan.
void ScanFrom(int pFirstStep, const std::vector<glm::vec3>& pFollowers,
              const std::vector<glm::vec3>& pSlots, FormationPass pPass,
              std::vector<int>& pFollowerOfSlot) {
  std::vector<char> positioned(pFollowers.size(), 0);
  for (int follower : pFollowerOfSlot) {
    if (follower != FormationMatching::NO_FOLLOWER)
      positioned[static_cast<std::size_t>(follower)] = 1;
  }
  const int slotCount = static_cast<int>(pSlots.size());
  for (int step = pFirstStep; step < slotCount; ++step) {
    const int slot = SlotAt(pPass, step, slotCount);
    const int best =
        ScanForSlot(pFollowers, pSlots[static_cast<std::size_t>(slot)], positioned, pPass);
    if (best == FormationMatching::NO_FOLLOWER) continue;
    positioned[static_cast<std::size_t>(best)] = 1;
    pFollowerOfSlot[static_cast<std::size_t>(slot)] = best;
  }
}

// The plain scan's choices made quicker, for Match: the followers not yet placed, side by side in
// scan order, their squared distances to a slot taken sixteen at a time without branches, and the
// root taken only for those whose square is below the best one's (the root is monotonic, so no
// other follower can be strictly nearer). Placed followers turn into NaN, which never passes,
// and are packed out once they are half of what is scanned.
//
// Its working lists are kept from one matching to the next (the game re-forms on its main thread,
// one matching at a time), so that a re-formation allocates nothing once they are large enough.
class QuickScan {
 public:
  QuickScan(const std::vector<glm::vec3>& pFollowers, FormationPass pPass,
            const std::vector<int>& pFollowerOfSlot)
      : _x(Kept().x), _y(Kept().y), _z(Kept().z), _follower(Kept().follower) {
    const int followerCount = static_cast<int>(pFollowers.size());
    std::vector<char>& positioned = Kept().positioned;
    positioned.assign(pFollowers.size(), 0);
    _x.clear();
    _y.clear();
    _z.clear();
    _follower.clear();
    for (int follower : pFollowerOfSlot) {
      if (follower != FormationMatching::NO_FOLLOWER)
        positioned[static_cast<std::size_t>(follower)] = 1;
    }
    for (int rank = 0; rank < followerCount; ++rank) {
      const int follower = FollowerAt(pPass, rank, followerCount);
      if (positioned[static_cast<std::size_t>(follower)]) continue;
      const glm::vec3& at = pFollowers[static_cast<std::size_t>(follower)];
      _x.push_back(at.x);
      _y.push_back(at.y);
      _z.push_back(at.z);
      _follower.push_back(follower);
    }
    _live = static_cast<int>(_follower.size());
    Pad();
  }

  // Room for `pFollowers` followers and their padding in the kept lists.
  static void Reserve(int pFollowers) {
    const std::size_t size = static_cast<std::size_t>(std::max(pFollowers, 0) + BLOCK);
    Lists& lists = Kept();
    lists.positioned.reserve(size);
    for (auto* values : {&lists.x, &lists.y, &lists.z}) values->reserve(size);
    lists.follower.reserve(size);
  }

  // The follower the plain scan gives `pSlot`, or NO_FOLLOWER; it is placed at once.
  int Take(const glm::vec3& pSlot) {
    // Nothing at or beyond MAX_DISTANCE is taken, and its square is a float: the first filter.
    float bestSquared = FormationMatching::MAX_DISTANCE * FormationMatching::MAX_DISTANCE;
    float bestDistance = FormationMatching::MAX_DISTANCE;
    int best = -1;
    const Lanes sx = Lanes{} + pSlot.x;
    const Lanes sy = Lanes{} + pSlot.y;
    const Lanes sz = Lanes{} + pSlot.z;
    const int size = static_cast<int>(_follower.size());
    for (int block = 0; block < size; block += BLOCK) {
      float squared[BLOCK];
      LaneInts below = {0, 0, 0, 0};
      const Lanes threshold = Lanes{} + bestSquared;
      for (int i = 0; i < BLOCK; i += LANES) {
        const Lanes dx = sx - Load(&_x[static_cast<std::size_t>(block + i)]);
        const Lanes dy = sy - Load(&_y[static_cast<std::size_t>(block + i)]);
        const Lanes dz = sz - Load(&_z[static_cast<std::size_t>(block + i)]);
        const Lanes lanes = dx * dx + dy * dy + dz * dz;
        std::memcpy(squared + i, &lanes, sizeof lanes);
        below |= lanes < threshold;
      }
      std::uint64_t halves[2];
      std::memcpy(halves, &below, sizeof halves);
      if ((halves[0] | halves[1]) == 0) continue;
      // In scan order, so that among equally near followers the first scanned keeps the slot.
      for (int i = 0; i < BLOCK; ++i) {
        if (!(squared[i] < bestSquared)) continue;
        const float distance = std::sqrt(squared[i]);
        if (distance < bestDistance) {
          bestSquared = squared[i];
          bestDistance = distance;
          best = block + i;
        }
      }
    }
    if (best < 0) return FormationMatching::NO_FOLLOWER;
    const int follower = _follower[static_cast<std::size_t>(best)];
    _x[static_cast<std::size_t>(best)] = std::numeric_limits<float>::quiet_NaN();
    if (--_live * 2 < size && size > 4 * BLOCK) Pack();
    return follower;
  }

 private:
  using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
  using LaneInts = int __attribute__((vector_size(4 * sizeof(int))));
  static constexpr int LANES = 4;
  static constexpr int BLOCK = 16;

  static Lanes Load(const float* pValues) {
    Lanes lanes;
    std::memcpy(&lanes, pValues, sizeof lanes);
    return lanes;
  }
  // Up to a whole block with places that never pass.
  void Pad() {
    while (_follower.size() % BLOCK != 0) {
      _x.push_back(std::numeric_limits<float>::quiet_NaN());
      _y.push_back(0.0f);
      _z.push_back(0.0f);
      _follower.push_back(FormationMatching::NO_FOLLOWER);
    }
  }
  // Drops the placed followers and the padding, keeping the scan order.
  void Pack() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _follower.size(); ++i) {
      if (_follower[i] == FormationMatching::NO_FOLLOWER || std::isnan(_x[i])) continue;
      _x[kept] = _x[i];
      _y[kept] = _y[i];
      _z[kept] = _z[i];
      _follower[kept] = _follower[i];
      ++kept;
    }
    _x.resize(kept);
    _y.resize(kept);
    _z.resize(kept);
    _follower.resize(kept);
    Pad();
  }

  struct Lists {
    std::vector<char> positioned;
    std::vector<float> x, y, z;
    std::vector<int> follower;
  };
  static Lists& Kept() {
    thread_local Lists lists;
    return lists;
  }

  std::vector<float>& _x;
  std::vector<float>& _y;
  std::vector<float>& _z;
  std::vector<int>& _follower;
  int _live = 0;
};

// Slots from step `pFirstStep` of the pass on, by the quick form of the plain scan.
void QuickScanFrom(int pFirstStep, const std::vector<glm::vec3>& pFollowers,
                   const std::vector<glm::vec3>& pSlots, FormationPass pPass,
                   std::vector<int>& pFollowerOfSlot) {
  QuickScan scan(pFollowers, pPass, pFollowerOfSlot);
  const int slotCount = static_cast<int>(pSlots.size());
  for (int step = pFirstStep; step < slotCount; ++step) {
    const int slot = SlotAt(pPass, step, slotCount);
    pFollowerOfSlot[static_cast<std::size_t>(slot)] =
        scan.Take(pSlots[static_cast<std::size_t>(slot)]);
  }
}

// The tree's answers slot after slot; once the tree's work (FollowerTree::Examined) exceeds
// `pPerSlot` per slot answered plus `pStart`, the plain scan for the remaining slots.
std::vector<int> MatchByTree(const std::vector<glm::vec3>& pFollowers,
                             const std::vector<glm::vec3>& pSlots, FormationPass pPass,
                             long long pPerSlot, long long pStart) {
  const int followerCount = static_cast<int>(pFollowers.size());
  const int slotCount = static_cast<int>(pSlots.size());
  std::vector<int> followerOfSlot(pSlots.size(), FormationMatching::NO_FOLLOWER);

  // The tree knows followers by scan rank, so its lowest-rank tie rule is the scan order's. The
  // tree and its input are kept from one matching to the next (on the game's main thread, one at
  // a time), so that the storage of a large crowd's tree is not allocated at every re-formation.
  thread_local std::vector<glm::vec3> byRank;
  thread_local FollowerTree tree;
  byRank.resize(pFollowers.size());
  for (int rank = 0; rank < followerCount; ++rank) {
    byRank[static_cast<std::size_t>(rank)] =
        pFollowers[static_cast<std::size_t>(FollowerAt(pPass, rank, followerCount))];
  }
  tree.Build(byRank, FormationMatching::MAX_DISTANCE, pSlots);

  for (int step = 0; step < slotCount && tree.Count() > 0; ++step) {
    if (tree.Examined() > pStart + pPerSlot * step) {
      QuickScanFrom(step, pFollowers, pSlots, pPass, followerOfSlot);
      break;
    }
    const int slot = SlotAt(pPass, step, slotCount);
    const int rank = tree.Nearest(pSlots[static_cast<std::size_t>(slot)]);
    if (rank < 0) continue;
    tree.Remove(rank);
    followerOfSlot[static_cast<std::size_t>(slot)] = FollowerAt(pPass, rank, followerCount);
  }
  return followerOfSlot;
}

}  // namespace

std::vector<int> FormationMatching::MatchQuadratic(const std::vector<glm::vec3>& pFollowers,
                                                   const std::vector<glm::vec3>& pSlots,
                                                   FormationPass pPass) {
  std::vector<int> followerOfSlot(pSlots.size(), NO_FOLLOWER);
  ScanFrom(0, pFollowers, pSlots, pPass, followerOfSlot);
  return followerOfSlot;
}

std::vector<int> FormationMatching::MatchWithTree(const std::vector<glm::vec3>& pFollowers,
                                                  const std::vector<glm::vec3>& pSlots,
                                                  FormationPass pPass) {
  return MatchByTree(pFollowers, pSlots, pPass, 0, std::numeric_limits<long long>::max());
}

std::vector<int> FormationMatching::Match(const std::vector<glm::vec3>& pFollowers,
                                          const std::vector<glm::vec3>& pSlots,
                                          FormationPass pPass) {
  std::vector<int> followerOfSlot;
  Match(pFollowers, pSlots, pPass, followerOfSlot);
  return followerOfSlot;
}

void FormationMatching::Reserve(int pFollowers) {
  QuickScan::Reserve(pFollowers);
}

void FormationMatching::Match(const std::vector<glm::vec3>& pFollowers,
                              const std::vector<glm::vec3>& pSlots, FormationPass pPass,
                              std::vector<int>& pFollowerOfSlot) {
  // Measured: below about 200 followers for 200 slots the plain scan is the quicker.
  const long long pairs =
      static_cast<long long>(pFollowers.size()) * static_cast<long long>(pSlots.size());
  if (pairs < 200 * 200) {
    pFollowerOfSlot.assign(pSlots.size(), NO_FOLLOWER);
    QuickScanFrom(0, pFollowers, pSlots, pPass, pFollowerOfSlot);
    return;
  }
  // The plain scan looks at every follower for every slot. A tree that looks at more than an
  // eighth of them per slot is in a layout it cannot prune (say, followers on a circle around
  // slots that all coincide); handing over then costs at most the few slots already answered, and
  // staying within the budget costs less than the plain scan, so the worst case stays at the plain
  // scan's.
  const long long perSlot =
      std::max(TREE_BUDGET_PER_SLOT, static_cast<long long>(pFollowers.size()) / 8);
  pFollowerOfSlot = MatchByTree(pFollowers, pSlots, pPass, perSlot, TREE_BUDGET_START * perSlot);
}
