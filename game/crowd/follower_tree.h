// A k-d tree over the followers still waiting for a slot during a re-formation. It answers "which
// waiting follower is nearest to this slot" under the matching's tie rule and forgets followers
// once they are placed. Built once per re-formation; owns copies of the positions.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class FollowerTree {
 public:
  // `pPositions[rank]` is the follower scanned at that rank (rank 0 first). A follower counts as
  // near a slot only when FormationMatching::Distance to it is strictly below `pLimit`; followers
  // with a non-finite coordinate are never near and are left out. `pSlots`, the slots that will
  // be asked about, only shape the bounds the search prunes with; they may be left out.
  FollowerTree(const std::vector<glm::vec3>& pPositions, float pLimit,
               const std::vector<glm::vec3>& pSlots = {});
  // An empty tree, to be built later.
  FollowerTree() = default;

  // Builds the tree anew over `pPositions` as the constructor does, keeping the storage it had,
  // so that a tree kept from one re-formation to the next allocates only when the crowd grows.
  void Build(const std::vector<glm::vec3>& pPositions, float pLimit,
             const std::vector<glm::vec3>& pSlots = {});

  // Number of followers still in the tree.
  int Count() const { return _count; }

  // The rank of the near follower nearest to `pSlot`, the lowest rank among equally near ones;
  // -1 if no follower in the tree is near.
  int Nearest(const glm::vec3& pSlot) const;

  // Takes the follower of rank `pRank` out of the tree; it must still be in it.
  void Remove(int pRank);

  // How many children's bounds and followers' distances Nearest has looked at so far: its work,
  // in the units of a plain scan's work.
  long long Examined() const { return _examined; }

  // Whether trees built from now on search on the processor's wider lanes where it has them (the
  // default; AVX2 on x86-64). The answers are the same either way; tests check both.
  static void AllowWideLanes(bool pAllowed);

 private:
  static constexpr int WIDTH = 8;        // Children per node.
  static constexpr int LEAF_SIZE = 32;   // Followers per leaf at most.
  static constexpr int DIRECTIONS = 24;  // Directions of the reach bounds.

  // Coordinates side by side so that one pass handles a whole node or leaf. A child with nobody
  // left (or no child) has the lowest rank EMPTY, inverted infinite bounds and reaches of -inf; a
  // free place in a leaf holds infinite coordinates and the rank EMPTY.
  struct Node {
    float loX[WIDTH], loY[WIDTH], loZ[WIDTH];
    float hiX[WIDTH], hiY[WIDTH], hiZ[WIDTH];
    // How far each child's followers reach along each direction; kept only when directional.
    float reach[WIDTH][DIRECTIONS];
    int minRank[WIDTH];
    int child[WIDTH];  // A node's index, or ~index for a leaf.
    int parent;        // -1 for the root.
    int slot;          // Place among the parent's children.
  };
  struct Leaf {
    float x[LEAF_SIZE], y[LEAF_SIZE], z[LEAF_SIZE];
    int rank[LEAF_SIZE];
    int live;  // The followers left are the first `live` places.
    int parent;
    int slot;
  };
  struct Bounds;
  struct Entry {
    glm::vec3 position;
    int rank;
  };

  void ChooseDirections(const std::vector<Entry>& pEntries, const std::vector<glm::vec3>& pSlots);
  int BuildNode(const std::vector<Entry>& pEntries, std::vector<std::uint64_t>& pOrder, int pBegin,
                int pEnd, int pParent, int pSlot);
  // Nearest and Remove, and the bounds they take, on `TLanes` lanes at a time.
  template <int TLanes>
  int NearestIn(const glm::vec3& pSlot) const;
  template <int TLanes>
  void RemoveIn(int pRank);
  template <int TLanes>
  Bounds LeafBounds(const Leaf& pLeaf) const;
  template <int TLanes>
  Bounds NodeBounds(const Node& pNode) const;
  template <int TLanes>
  bool SetChild(Node& pNode, int pSlot, const Bounds& pBounds) const;
  // Nearest and Remove on wider lanes where the processor has them.
  friend struct FollowerTreeWideLanes;

  float _limit = 0.0f;
  bool _wideLanes = false;  // Whether Nearest and Remove run on wider lanes.
  // Reach bounds are used when every slot lies in a narrow cone of directions from every
  // follower, as when the crowd stands far from its new formation.
  bool _directional = false;
  float _directionX[DIRECTIONS] = {};
  float _directionZ[DIRECTIONS] = {};
  float _reachMargin = 0.0f;  // Covers the rounding of reaches and projections.

  std::vector<int> _placeOfRank;  // leaf * LEAF_SIZE + place, or -1 if left out or removed.
  std::vector<Node> _nodes;       // The root is node 0.
  std::vector<Leaf> _leaves;
  int _count = 0;
  mutable long long _examined = 0;
  // Scratch of the build, kept with the tree's storage.
  std::vector<Entry> _entries;
  std::vector<std::uint64_t> _order;
  std::vector<glm::vec3> _slots;
};
