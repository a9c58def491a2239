// Nearest-follower search on an eight-way k-d tree with deletions, exact under float rounding.
//
// The tie rule compares float distances for equality, so the search must never skip a follower
// whose computed distance could equal the best one. It stays exact while comparing only squared
// distances:
// - A box's bound is FormationMatching::SquaredDistance from the slot to the box's nearest point.
//   That point differs from the slot by no more than any follower in the box on every axis, and
//   float subtraction, squaring and addition round monotonically, so the bound is never above the
//   squared distance computed to any follower inside.
// - The float square root is correctly rounded, so the squared distances whose root is below, or
//   at most, the best distance d are exactly those below the square of the midpoint between d and
//   its float neighbour; that square is exact in double and never itself a float (Thresholds).
// - For a slot far from the followers, a box's nearest point is mostly empty space and bounds
//   little. When all slots lie in a narrow cone of directions from all followers, each child also
//   keeps how far its followers reach along a fan of directions spanning the cone: the distance
//   to any of them is at least the slot's own reach along a direction minus theirs. That bound is
//   computed in float, so it is lowered by a margin far above its rounding error and then only
//   ever combined with the exact box bound by taking the larger of the two.
// A node's children and a leaf's followers are tested four (or eight) at a time, without branches.
#include "game/crowd/follower_tree.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "game/crowd/formation_matching.h"

namespace {

// Lowest rank of a child with nobody left.
constexpr int EMPTY = INT_MAX;
constexpr float INF = std::numeric_limits<float>::infinity();

bool IsFinite(const glm::vec3& pPoint) {
  return std::isfinite(pPoint.x) && std::isfinite(pPoint.y) && std::isfinite(pPoint.z);
}

// Neighbours of a positive float, through its bits (std::bit_cast is missing from some of the
// standard libraries we build with).
float Step(float pValue, std::int32_t pBy) {
  std::int32_t bits;
  std::memcpy(&bits, &pValue, sizeof bits);
  bits += pBy;
  std::memcpy(&pValue, &bits, sizeof bits);
  return pValue;
}
float Next(float pValue) {
  return Step(pValue, 1);
}
float Previous(float pValue) {
  return Step(pValue, -1);
}

// The largest float strictly below `pValue` (> 0), without a branch: the float nearest to it, or
// the one before that if that is not below.
float LargestFloatBelow(double pValue) {
  const float rounded = static_cast<float>(pValue);
  return Step(rounded, static_cast<double>(rounded) < pValue ? 0 : -1);
}

// What beats the best follower so far (distance d, rank `rank`): a squared distance up to
// `nearer` is strictly nearer than d, and one up to `asNear` is at most d, which wins with a
// lower rank.
struct Thresholds {
  float nearer;
  float asNear;
  int rank;

  // Without branches on the distance, which are coin flips in the search.
  static Thresholds For(float pDistance, int pRank) {
    const double d = pDistance;
    // Nothing is strictly nearer than a distance of 0 (whose neighbour below is negative).
    const double below = (static_cast<double>(Previous(pDistance)) + d) / 2.0;
    const float nearer = pDistance > 0.0f ? LargestFloatBelow(below * below) : -1.0f;
    // Past the largest float, the midpoint is infinite, and so is its square.
    const double above = (d + static_cast<double>(Next(pDistance))) / 2.0;
    return {nearer, LargestFloatBelow(above * above), pRank};
  }

  // Whether a follower at squared distance `pSquared` with rank `pRank` beats the best, or, for a
  // box bound and the box's lowest rank, whether something inside may.
  bool Beaten(float pSquared, int pRank) const {
    return (pSquared <= nearer) | ((pSquared <= asNear) & (pRank < rank));
  }
};

// Four lanes at a time through the compiler's vector extension (SSE, NEON or WebAssembly SIMD
// where available, plain loops otherwise), or eight where the processor has them (AVX2 on x86-64,
// chosen when the tree is built); every lane does exactly the scalar operations, so both give the
// same answers. The helpers are always inlined, so that they take the instruction set of the
// function they serve.
#define LANES_INLINE [[gnu::always_inline]] inline
#define LANES_LAMBDA_INLINE __attribute__((always_inline))
#if defined(__x86_64__) && defined(__GNUC__)
#define WIDE_LANES_BUILT 1
#else
#define WIDE_LANES_BUILT 0
#endif
#if WIDE_LANES_BUILT
// Eight-lane values would be passed differently between functions without AVX; these never are
// passed at all, being inlined into the functions that have AVX2.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

constexpr int NARROW = 4;
constexpr int WIDE = 8;

bool gWideLanesAllowed = true;

// Whether the processor has the wide lanes, asked once.
bool WideLanesAvailable() {
#if WIDE_LANES_BUILT
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return available;
#else
  return false;
#endif
}

template <int TLanes>
struct LaneTypes;
template <>
struct LaneTypes<NARROW> {
  using Floats = float __attribute__((vector_size(NARROW * sizeof(float))));
  using Ints = int __attribute__((vector_size(NARROW * sizeof(int))));
};
template <>
struct LaneTypes<WIDE> {
  using Floats = float __attribute__((vector_size(WIDE * sizeof(float))));
  using Ints = int __attribute__((vector_size(WIDE * sizeof(int))));
};
template <int TLanes>
using LaneFloats = typename LaneTypes<TLanes>::Floats;
template <int TLanes>
using LaneIntegers = typename LaneTypes<TLanes>::Ints;

template <int TLanes>
LANES_INLINE LaneFloats<TLanes> LoadLanes(const float* pValues) {
  LaneFloats<TLanes> lanes;
  std::memcpy(&lanes, pValues, sizeof lanes);
  return lanes;
}
template <int TLanes>
LANES_INLINE LaneIntegers<TLanes> LoadLaneInts(const int* pValues) {
  LaneIntegers<TLanes> lanes;
  std::memcpy(&lanes, pValues, sizeof lanes);
  return lanes;
}
template <int TLanes>
LANES_INLINE LaneFloats<TLanes> Broadcast(float pValue) {
  return LaneFloats<TLanes>{} + pValue;
}

// Whether any lane of a comparison's result is set.
template <typename TInts>
LANES_INLINE bool AnyLane(TInts pMask) {
  std::uint64_t parts[sizeof pMask / sizeof(std::uint64_t)];
  std::memcpy(parts, &pMask, sizeof parts);
  std::uint64_t any = 0;
  for (std::uint64_t part : parts) any |= part;
  return any != 0;
}

// Thresholds in every lane.
template <int TLanes>
struct LaneThresholds {
  LaneFloats<TLanes> nearer;
  LaneFloats<TLanes> asNear;
  LaneIntegers<TLanes> rank;
};
template <int TLanes>
LANES_INLINE LaneThresholds<TLanes> InLanes(const Thresholds& pBest) {
  return {Broadcast<TLanes>(pBest.nearer), Broadcast<TLanes>(pBest.asNear),
          LaneIntegers<TLanes>{} + pBest.rank};
}

// One bit per lane that beats the best with its squared distance and rank.
template <int TLanes>
LANES_INLINE unsigned BeatingLanes(LaneFloats<TLanes> pSquared, LaneIntegers<TLanes> pRank,
                                   const LaneThresholds<TLanes>& pBest) {
  using LaneInts = LaneIntegers<TLanes>;
  const LaneInts nearer = pSquared <= pBest.nearer;
  const LaneInts asNear = pSquared <= pBest.asNear;
  const LaneInts lower = pRank < pBest.rank;
  LaneInts weights;
  for (int i = 0; i < TLanes; ++i) weights[i] = 1 << i;
  const LaneInts bits = (nearer | (asNear & lower)) & weights;
  // The lanes' bits are disjoint: fold the lanes together through 64-bit parts.
  std::uint64_t parts[TLanes / 2];
  std::memcpy(parts, &bits, sizeof parts);
  std::uint64_t folded = 0;
  for (std::uint64_t part : parts) folded |= part;
  return static_cast<unsigned>(folded | (folded >> 32));
}

// Squared distances from a slot (in every lane) to the lanes' points, as FormationMatching does.
template <typename TFloats>
LANES_INLINE TFloats SquaredDistances(TFloats pSx, TFloats pSy, TFloats pSz, TFloats pX, TFloats pY,
                                      TFloats pZ) {
  const TFloats dx = pSx - pX;
  const TFloats dy = pSy - pY;
  const TFloats dz = pSz - pZ;
  return dx * dx + dy * dy + dz * dz;
}

template <typename TLanes>
LANES_INLINE TLanes Min(TLanes pA, TLanes pB) {
  return pA < pB ? pA : pB;
}
template <typename TLanes>
LANES_INLINE TLanes Max(TLanes pA, TLanes pB) {
  return pA > pB ? pA : pB;
}
// The smallest and the largest lane, by pairs.
template <typename TLanes>
LANES_INLINE auto Smallest(TLanes pLanes) {
  if constexpr (sizeof pLanes == NARROW * sizeof pLanes[0]) {
    return std::min(std::min(pLanes[0], pLanes[1]), std::min(pLanes[2], pLanes[3]));
  } else {
    return std::min(std::min(std::min(pLanes[0], pLanes[1]), std::min(pLanes[2], pLanes[3])),
                    std::min(std::min(pLanes[4], pLanes[5]), std::min(pLanes[6], pLanes[7])));
  }
}
template <typename TLanes>
LANES_INLINE auto Largest(TLanes pLanes) {
  if constexpr (sizeof pLanes == NARROW * sizeof pLanes[0]) {
    return std::max(std::max(pLanes[0], pLanes[1]), std::max(pLanes[2], pLanes[3]));
  } else {
    return std::max(std::max(std::max(pLanes[0], pLanes[1]), std::max(pLanes[2], pLanes[3])),
                    std::max(std::max(pLanes[4], pLanes[5]), std::max(pLanes[6], pLanes[7])));
  }
}

// The smallest and the largest of `pCount` values (a multiple of the lanes).
template <int TLanes>
LANES_INLINE float SmallestOf(const float* pValues, int pCount) {
  LaneFloats<TLanes> lanes = LoadLanes<TLanes>(pValues);
  for (int i = TLanes; i < pCount; i += TLanes) lanes = Min(lanes, LoadLanes<TLanes>(pValues + i));
  return Smallest(lanes);
}
template <int TLanes>
LANES_INLINE float LargestOf(const float* pValues, int pCount) {
  LaneFloats<TLanes> lanes = LoadLanes<TLanes>(pValues);
  for (int i = TLanes; i < pCount; i += TLanes) lanes = Max(lanes, LoadLanes<TLanes>(pValues + i));
  return Largest(lanes);
}
template <int TLanes>
LANES_INLINE int SmallestOf(const int* pValues, int pCount) {
  LaneIntegers<TLanes> lanes = LoadLaneInts<TLanes>(pValues);
  for (int i = TLanes; i < pCount; i += TLanes) {
    lanes = Min(lanes, LoadLaneInts<TLanes>(pValues + i));
  }
  return Smallest(lanes);
}

// The slot's coordinate clamped to each box: the coordinate of the box's nearest point.
template <typename TFloats>
LANES_INLINE TFloats Clamp(TFloats pValue, TFloats pLo, TFloats pHi) {
  const TFloats raised = pValue < pLo ? pLo : pValue;
  return raised > pHi ? pHi : raised;
}

}  // namespace

struct FollowerTree::Bounds {
  glm::vec3 lo{INF};
  glm::vec3 hi{-INF};
  int minRank = EMPTY;
  float reach[DIRECTIONS];

  Bounds() { std::fill(std::begin(reach), std::end(reach), -INF); }
};

namespace {

// The bits of a finite float turned so that their unsigned order is the float order.
std::uint32_t OrderedBits(float pValue) {
  std::uint32_t bits;
  std::memcpy(&bits, &pValue, sizeof bits);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Reorders `pKeys[0, pCount)` (distinct) so that the `pAt` smallest come first. A quickselect whose
// partition moves every key without a branch on its value (on followers' coordinates those
// branches are coin flips); after too many rounds for its size it leaves the rest to the
// standard library.
void SelectSmallest(std::uint64_t* pKeys, int pCount, int pAt) {
  int lo = 0;
  int hi = pCount;
  int rounds = 0;
  for (int size = pCount; size > 1; size /= 2) rounds += 2;
  while (hi - lo > 16) {
    if (rounds-- == 0) {
      std::nth_element(pKeys + lo, pKeys + pAt, pKeys + hi);
      return;
    }
    // The median of three distinct keys: both sides of the cut get at least one key.
    const std::uint64_t a = pKeys[lo];
    const std::uint64_t b = pKeys[lo + (hi - lo) / 2];
    const std::uint64_t c = pKeys[hi - 1];
    const std::uint64_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
    // Keys below the pivot gather at the front; [lo, below) < pivot <= [below, i).
    int below = lo;
    for (int i = lo; i < hi; ++i) {
      const std::uint64_t key = pKeys[i];
      pKeys[i] = pKeys[below];
      pKeys[below] = key;
      below += key < pivot ? 1 : 0;
    }
    if (pAt < below) {
      hi = below;
    } else {
      lo = below;
    }
  }
  std::sort(pKeys + lo, pKeys + hi);
}

// Reorders [pBegin, pEnd) of `pOrder` (entry indices in the low 32 bits) so that the entries
// before `pAt` come first along the range's widest axis, equal coordinates ordered by index. The
// axis only shapes the tree, so that of a large range is judged from evenly spread samples.
template <typename TEntry>
void SplitAt(const std::vector<TEntry>& pEntries, std::vector<std::uint64_t>& pOrder, int pBegin,
             int pEnd, int pAt) {
  const auto entryOf = [&](int pIndex) -> const TEntry& {
    return pEntries[static_cast<std::size_t>(pOrder[static_cast<std::size_t>(pIndex)] &
                                             0xffffffffu)];
  };
  constexpr int SAMPLES = 64;
  const int stride = std::max(1, (pEnd - pBegin) / SAMPLES);
  glm::vec3 lo = entryOf(pBegin).position;
  glm::vec3 hi = lo;
  for (int i = pBegin + stride; i < pEnd; i += stride) {
    lo = glm::min(lo, entryOf(i).position);
    hi = glm::max(hi, entryOf(i).position);
  }
  const glm::vec3 extent = hi - lo;
  int axis = 0;
  if (extent.y > extent[axis]) axis = 1;
  if (extent.z > extent[axis]) axis = 2;
  for (int i = pBegin; i < pEnd; ++i) {
    const glm::vec3& position = entryOf(i).position;
    const float value = axis == 0 ? position.x : axis == 1 ? position.y : position.z;
    std::uint64_t& key = pOrder[static_cast<std::size_t>(i)];
    key = (static_cast<std::uint64_t>(OrderedBits(value)) << 32) | (key & 0xffffffffu);
  }
  SelectSmallest(pOrder.data() + pBegin, pEnd - pBegin, pAt - pBegin);
}

// Followers a subtree of `pHeight` levels holds at most (height 0 is a leaf).
long long Capacity(int pHeight, int pLeafSize, int pWidth) {
  long long capacity = pLeafSize;
  for (int h = 0; h < pHeight; ++h) capacity *= pWidth;
  return capacity;
}

}  // namespace

FollowerTree::FollowerTree(const std::vector<glm::vec3>& pPositions, float pLimit,
                           const std::vector<glm::vec3>& pSlots) {
  Build(pPositions, pLimit, pSlots);
}

void FollowerTree::Build(const std::vector<glm::vec3>& pPositions, float pLimit,
                         const std::vector<glm::vec3>& pSlots) {
  _limit = pLimit;
  _wideLanes = gWideLanesAllowed && WideLanesAvailable();
  _directional = false;
  _reachMargin = 0.0f;
  _nodes.clear();
  _leaves.clear();
  _count = 0;
  _examined = 0;
  const int total = static_cast<int>(pPositions.size());
  _placeOfRank.assign(pPositions.size(), -1);
  std::vector<Entry>& entries = _entries;
  entries.clear();
  entries.reserve(pPositions.size());
  for (int rank = 0; rank < total; ++rank) {
    const glm::vec3& position = pPositions[static_cast<std::size_t>(rank)];
    if (IsFinite(position)) entries.push_back({position, rank});
  }
  _count = static_cast<int>(entries.size());
  if (_count == 0) return;
  ChooseDirections(entries, pSlots);
  _leaves.reserve(static_cast<std::size_t>(_count / (LEAF_SIZE / 2) + 1));
  _nodes.reserve(_leaves.capacity() / 4 + 1);
  // Entry indices, in the low bits of the keys the splits order by.
  std::vector<std::uint64_t>& order = _order;
  order.resize(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  BuildNode(entries, order, 0, _count, -1, 0);
}

void FollowerTree::ChooseDirections(const std::vector<Entry>& pEntries,
                                    const std::vector<glm::vec3>& pSlots) {
  // Centres and radii of the followers and of the slots on the ground plane, in double.
  const auto circle = [](auto&& pEach, std::size_t pCount, glm::dvec2& pCentre, double& pRadius) {
    pCentre = glm::dvec2(0.0);
    for (std::size_t i = 0; i < pCount; ++i) pCentre += pEach(i);
    pCentre /= static_cast<double>(pCount);
    pRadius = 0.0;
    for (std::size_t i = 0; i < pCount; ++i) {
      pRadius = std::max(pRadius, glm::length(pEach(i) - pCentre));
    }
  };
  std::vector<glm::vec3>& slots = _slots;
  slots.clear();
  for (const glm::vec3& slot : pSlots) {
    if (IsFinite(slot)) slots.push_back(slot);
  }
  if (slots.empty()) return;
  double scale = 1.0;
  for (const Entry& entry : pEntries) {
    scale = std::max({scale, std::abs(double(entry.position.x)), std::abs(double(entry.position.y)),
                      std::abs(double(entry.position.z))});
  }
  for (const glm::vec3& slot : slots) {
    scale = std::max(
        {scale, std::abs(double(slot.x)), std::abs(double(slot.y)), std::abs(double(slot.z))});
  }
  if (scale > 1e18) return;  // Keeps every product and square far from overflowing.

  glm::dvec2 followerCentre, slotCentre;
  double followerRadius, slotRadius;
  circle([&](std::size_t i) { return glm::dvec2(pEntries[i].position.x, pEntries[i].position.z); },
         pEntries.size(), followerCentre, followerRadius);
  circle([&](std::size_t i) { return glm::dvec2(slots[i].x, slots[i].z); }, slots.size(),
         slotCentre, slotRadius);
  const glm::dvec2 offset = slotCentre - followerCentre;
  const double distance = glm::length(offset);
  // Every direction from a follower to a slot is within this angle of the centres' direction.
  if (!(distance > 1.5 * (followerRadius + slotRadius))) return;
  const double spread = std::asin((followerRadius + slotRadius) / distance);
  const double heading = std::atan2(offset.y, offset.x);
  static_assert(DIRECTIONS >= 2 && DIRECTIONS % WIDE == 0);
  for (int k = 0; k < DIRECTIONS; ++k) {
    const double angle = heading + spread * (2.0 * k / (DIRECTIONS - 1) - 1.0);
    _directionX[k] = static_cast<float>(std::cos(angle));
    _directionZ[k] = static_cast<float>(std::sin(angle));
  }
  // A projection's rounding error stays below a few float ulps of the largest coordinate.
  _reachMargin = static_cast<float>(scale * 0x1p-16);
  _directional = true;
}

// A node's children are as few full subtrees one level lower as hold its followers, with equal
// shares, cut at medians along the widest axis of each part.
int FollowerTree::BuildNode(const std::vector<Entry>& pEntries, std::vector<std::uint64_t>& pOrder,
                            int pBegin, int pEnd, int pParent, int pSlot) {
  const int index = static_cast<int>(_nodes.size());
  _nodes.emplace_back();
  _nodes.back().parent = pParent;
  _nodes.back().slot = pSlot;
  for (int c = 0; c < WIDTH; ++c) SetChild<NARROW>(_nodes.back(), c, Bounds{});

  const int count = pEnd - pBegin;
  int height = 1;
  while (Capacity(height, LEAF_SIZE, WIDTH) < count) ++height;
  const long long childCapacity = Capacity(height - 1, LEAF_SIZE, WIDTH);
  const int parts = static_cast<int>((count + childCapacity - 1) / childCapacity);
  int cuts[WIDTH + 1];
  for (int c = 0; c <= parts; ++c) {
    cuts[c] = pBegin + static_cast<int>(static_cast<long long>(count) * c / parts);
  }
  // Cut into halves (by number of parts) recursively, so that each cut is a median of its part.
  struct Piece {
    int first, last;  // Parts [first, last).
  };
  Piece pieces[WIDTH];
  int pending = 0;
  pieces[pending++] = {0, parts};
  while (pending > 0) {
    const Piece piece = pieces[--pending];
    if (piece.last - piece.first < 2) continue;
    const int middle = (piece.first + piece.last) / 2;
    SplitAt(pEntries, pOrder, cuts[piece.first], cuts[piece.last], cuts[middle]);
    pieces[pending++] = {piece.first, middle};
    pieces[pending++] = {middle, piece.last};
  }
  const bool leaves = height == 1;

  for (int c = 0; c < parts; ++c) {
    const int begin = cuts[c];
    const int end = cuts[c + 1];
    int code;
    Bounds bounds;
    if (leaves) {
      const int leafIndex = static_cast<int>(_leaves.size());
      Leaf& leaf = _leaves.emplace_back();
      leaf.live = end - begin;
      leaf.parent = index;
      leaf.slot = c;
      for (int i = 0; i < LEAF_SIZE; ++i) {
        const bool used = i < leaf.live;
        const Entry& entry = pEntries[static_cast<std::size_t>(
            pOrder[static_cast<std::size_t>(used ? begin + i : begin)] & 0xffffffffu)];
        leaf.x[i] = used ? entry.position.x : INF;
        leaf.y[i] = used ? entry.position.y : INF;
        leaf.z[i] = used ? entry.position.z : INF;
        leaf.rank[i] = used ? entry.rank : EMPTY;
        if (used) _placeOfRank[static_cast<std::size_t>(entry.rank)] = leafIndex * LEAF_SIZE + i;
      }
      code = ~leafIndex;
      bounds = LeafBounds<NARROW>(leaf);
    } else {
      const int child = BuildNode(pEntries, pOrder, begin, end, index, c);
      code = child;
      bounds = NodeBounds<NARROW>(_nodes[static_cast<std::size_t>(child)]);
    }
    Node& node = _nodes[static_cast<std::size_t>(index)];
    node.child[c] = code;
    SetChild<NARROW>(node, c, bounds);
  }
  return index;
}

template <int TLanes>
LANES_INLINE FollowerTree::Bounds FollowerTree::LeafBounds(const Leaf& pLeaf) const {
  using Lanes = LaneFloats<TLanes>;
  constexpr int LANES = TLanes;
  // Free places hold +inf, which the minima ignore; the maxima look at the live places only.
  Bounds bounds;
  bounds.lo =
      glm::vec3(SmallestOf<LANES>(pLeaf.x, LEAF_SIZE), SmallestOf<LANES>(pLeaf.y, LEAF_SIZE),
                SmallestOf<LANES>(pLeaf.z, LEAF_SIZE));
  for (int i = 0; i < pLeaf.live; ++i) {
    bounds.hi = glm::max(bounds.hi, glm::vec3(pLeaf.x[i], pLeaf.y[i], pLeaf.z[i]));
  }
  bounds.minRank = SmallestOf<LANES>(pLeaf.rank, LEAF_SIZE);
  if (_directional) {
    // A lane's worth of directions at a time, follower by follower.
    Lanes reach[DIRECTIONS / LANES];
    for (Lanes& lanes : reach) lanes = Broadcast<LANES>(-INF);
    for (int i = 0; i < pLeaf.live; ++i) {
      const Lanes x = Broadcast<LANES>(pLeaf.x[i]);
      const Lanes z = Broadcast<LANES>(pLeaf.z[i]);
      for (int g = 0; g < DIRECTIONS / LANES; ++g) {
        const Lanes along = LoadLanes<LANES>(_directionX + g * LANES) * x +
                            LoadLanes<LANES>(_directionZ + g * LANES) * z;
        reach[g] = Max(reach[g], along);
      }
    }
    std::memcpy(bounds.reach, reach, sizeof reach);
  }
  return bounds;
}

template <int TLanes>
LANES_INLINE FollowerTree::Bounds FollowerTree::NodeBounds(const Node& pNode) const {
  using Lanes = LaneFloats<TLanes>;
  constexpr int LANES = TLanes;
  // Children with nobody left have inverted infinite bounds, which neither extreme picks up.
  Bounds bounds;
  bounds.lo = glm::vec3(SmallestOf<LANES>(pNode.loX, WIDTH), SmallestOf<LANES>(pNode.loY, WIDTH),
                        SmallestOf<LANES>(pNode.loZ, WIDTH));
  bounds.hi = glm::vec3(LargestOf<LANES>(pNode.hiX, WIDTH), LargestOf<LANES>(pNode.hiY, WIDTH),
                        LargestOf<LANES>(pNode.hiZ, WIDTH));
  bounds.minRank = SmallestOf<LANES>(pNode.minRank, WIDTH);
  if (_directional) {
    Lanes reach[DIRECTIONS / LANES];
    for (Lanes& lanes : reach) lanes = Broadcast<LANES>(-INF);
    for (int c = 0; c < WIDTH; ++c) {
      for (int g = 0; g < DIRECTIONS / LANES; ++g) {
        reach[g] = Max(reach[g], LoadLanes<LANES>(pNode.reach[c] + g * LANES));
      }
    }
    std::memcpy(bounds.reach, reach, sizeof reach);
  }
  return bounds;
}

// Stores a child's bounds; returns whether they changed.
template <int TLanes>
LANES_INLINE bool FollowerTree::SetChild(Node& pNode, int pSlot, const Bounds& pBounds) const {
  using LaneInts = LaneIntegers<TLanes>;
  constexpr int LANES = TLanes;
  // Bitwise, so that the comparisons do not branch one by one.
  bool changed = (pNode.minRank[pSlot] != pBounds.minRank) | (pNode.loX[pSlot] != pBounds.lo.x) |
                 (pNode.loY[pSlot] != pBounds.lo.y) | (pNode.loZ[pSlot] != pBounds.lo.z) |
                 (pNode.hiX[pSlot] != pBounds.hi.x) | (pNode.hiY[pSlot] != pBounds.hi.y) |
                 (pNode.hiZ[pSlot] != pBounds.hi.z);
  pNode.loX[pSlot] = pBounds.lo.x;
  pNode.loY[pSlot] = pBounds.lo.y;
  pNode.loZ[pSlot] = pBounds.lo.z;
  pNode.hiX[pSlot] = pBounds.hi.x;
  pNode.hiY[pSlot] = pBounds.hi.y;
  pNode.hiZ[pSlot] = pBounds.hi.z;
  pNode.minRank[pSlot] = pBounds.minRank;
  // The reaches are read only when directional; they are computed the same way each time, so
  // comparing their bits tells a change.
  if (_directional) {
    LaneInts differ = {};
    for (int k = 0; k < DIRECTIONS; k += LANES) {
      differ |= LoadLaneInts<LANES>(reinterpret_cast<const int*>(pNode.reach[pSlot] + k)) !=
                LoadLaneInts<LANES>(reinterpret_cast<const int*>(pBounds.reach + k));
    }
    changed = changed | AnyLane(differ);
    std::memcpy(pNode.reach[pSlot], pBounds.reach, sizeof pBounds.reach);
  }
  return changed;
}

template <int TLanes>
LANES_INLINE int FollowerTree::NearestIn(const glm::vec3& pSlot) const {
  using Lanes = LaneFloats<TLanes>;
  constexpr int LANES = TLanes;
  if (_count == 0 || !IsFinite(pSlot) || !(_limit > 0.0f)) return -1;

  // The stand-in to beat has rank -1, so only followers strictly below the limit beat it.
  Thresholds best = Thresholds::For(std::min(_limit, std::numeric_limits<float>::max()), -1);
  LaneThresholds<LANES> bestLanes = InLanes<LANES>(best);

  // Depth first, always into the nearest child that may still hold a better follower (the lowest
  // rank first among equal bounds), testing the children again against the best found so far
  // each time the search comes back to a node. A child that fails once fails for good, as the
  // best only improves. The tree has fewer than 16 levels even for INT_MAX followers.
  struct Frame {
    const Node* node;
    unsigned waiting;  // Children neither searched nor ruled out, one bit each.
    float bound[WIDTH];
    // Per child its bound's bits (ordered as the bound, which is never negative) above its lowest
    // rank: the nearest child first, the lowest rank among equal bounds, in one comparison.
    std::uint64_t order[WIDTH];
  };
  Frame frames[16];
  int depth = 0;
  const Lanes sx = Broadcast<LANES>(pSlot.x);
  const Lanes sy = Broadcast<LANES>(pSlot.y);
  const Lanes sz = Broadcast<LANES>(pSlot.z);
  // The slot's own reach along each direction.
  Lanes slotReach[DIRECTIONS / LANES];
  for (int g = 0; g < DIRECTIONS / LANES; ++g) {
    slotReach[g] = LoadLanes<LANES>(_directionX + g * LANES) * Broadcast<LANES>(pSlot.x) +
                   LoadLanes<LANES>(_directionZ + g * LANES) * Broadcast<LANES>(pSlot.z);
  }
  const auto enter = [&](int pNode) LANES_LAMBDA_INLINE {
    Frame& frame = frames[depth++];
    const Node& node = _nodes[static_cast<std::size_t>(pNode)];
    _examined += WIDTH;
    frame.node = &node;
    frame.waiting = ~0u;
    for (int c = 0; c < WIDTH; c += LANES) {
      const Lanes bound = SquaredDistances(
          sx, sy, sz, Clamp(sx, LoadLanes<LANES>(node.loX + c), LoadLanes<LANES>(node.hiX + c)),
          Clamp(sy, LoadLanes<LANES>(node.loY + c), LoadLanes<LANES>(node.hiY + c)),
          Clamp(sz, LoadLanes<LANES>(node.loZ + c), LoadLanes<LANES>(node.hiZ + c)));
      std::memcpy(frame.bound + c, &bound, sizeof bound);
    }
    if (_directional) {
      // For every child, without branches (whether a child passes the box bound is a coin flip),
      // the largest gap by halves so that the maxima do not wait on one another in a chain.
      for (int c = 0; c < WIDTH; ++c) {
        Lanes gaps[DIRECTIONS / LANES];
        for (int g = 0; g < DIRECTIONS / LANES; ++g) {
          gaps[g] = slotReach[g] - LoadLanes<LANES>(node.reach[c] + g * LANES);
        }
        for (int count = DIRECTIONS / LANES; count > 1; count -= count / 2) {
          const int half = count / 2;
          for (int g = 0; g < half; ++g) gaps[g] = Max(gaps[g], gaps[g + count - half]);
        }
        const float gap = std::max(Largest(gaps[0]) - _reachMargin, 0.0f);
        // Lowered once more for the rounding of the square and of the followers' own distances.
        frame.bound[c] = std::max(frame.bound[c], gap * gap * (1.0f - 0x1p-19f));
      }
    }
    for (int c = 0; c < WIDTH; ++c) {
      std::uint32_t bits;
      std::memcpy(&bits, &frame.bound[c], sizeof bits);
      frame.order[c] =
          (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(node.minRank[c]);
    }
  };
  enter(0);
  while (depth > 0) {
    Frame& frame = frames[depth - 1];
    const Node& node = *frame.node;
    unsigned promising = 0;
    for (int c = 0; c < WIDTH; c += LANES) {
      promising |= BeatingLanes<LANES>(LoadLanes<LANES>(frame.bound + c),
                                       LoadLaneInts<LANES>(node.minRank + c), bestLanes)
                   << c;
    }
    frame.waiting &= promising;
    if (frame.waiting == 0) {
      --depth;
      continue;
    }
    // Without branches: the children not waiting compare as the largest key.
    int nearest = 0;
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    for (int c = 0; c < WIDTH; ++c) {
      const std::uint64_t key =
          (frame.waiting >> c) & 1u ? frame.order[c] : std::numeric_limits<std::uint64_t>::max();
      nearest = key < least ? c : nearest;
      least = key < least ? key : least;
    }
    frame.waiting &= ~(1u << nearest);
    const int code = node.child[nearest];
    if (code >= 0) {
      enter(code);
      continue;
    }

    const Leaf& leaf = _leaves[static_cast<std::size_t>(~code)];
    _examined += LEAF_SIZE;
    float squared[LEAF_SIZE];
    static_assert(LEAF_SIZE <= 32 && WIDTH <= 32, "one bit each in an unsigned");
    unsigned passing = 0;
    for (int i = 0; i < LEAF_SIZE; i += LANES) {
      const Lanes lanes = SquaredDistances(
          Broadcast<LANES>(pSlot.x), Broadcast<LANES>(pSlot.y), Broadcast<LANES>(pSlot.z),
          LoadLanes<LANES>(leaf.x + i), LoadLanes<LANES>(leaf.y + i), LoadLanes<LANES>(leaf.z + i));
      std::memcpy(squared + i, &lanes, sizeof lanes);
      passing |= BeatingLanes<LANES>(lanes, LoadLaneInts<LANES>(leaf.rank + i), bestLanes) << i;
    }
    // Free places hold infinite coordinates and never pass. Passing means a smaller (distance,
    // rank) than the best's, so the smallest of those that pass is the new best.
    if (passing == 0) continue;
    std::uint64_t smallest = std::numeric_limits<std::uint64_t>::max();
    for (; passing != 0; passing &= passing - 1) {
      const int i = std::countr_zero(passing);
      const float distance = std::sqrt(squared[i]);
      std::uint32_t bits;
      std::memcpy(&bits, &distance, sizeof bits);
      const std::uint64_t key =
          (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(leaf.rank[i]);
      smallest = key < smallest ? key : smallest;
    }
    const std::uint32_t distanceBits = static_cast<std::uint32_t>(smallest >> 32);
    float distance;
    std::memcpy(&distance, &distanceBits, sizeof distance);
    best = Thresholds::For(distance, static_cast<int>(smallest & 0xffffffffu));
    bestLanes = InLanes<LANES>(best);
  }
  return best.rank;
}

template <int TLanes>
LANES_INLINE void FollowerTree::RemoveIn(int pRank) {
  assert(pRank >= 0 && pRank < static_cast<int>(_placeOfRank.size()) && "rank out of range");
  const int place = _placeOfRank[static_cast<std::size_t>(pRank)];
  assert(place >= 0 && "follower is not in the tree");
  Leaf& leaf = _leaves[static_cast<std::size_t>(place / LEAF_SIZE)];
  const int at = place % LEAF_SIZE;

  // Keep the leaf's remaining followers packed at the front.
  const int last = --leaf.live;
  leaf.x[at] = leaf.x[last];
  leaf.y[at] = leaf.y[last];
  leaf.z[at] = leaf.z[last];
  leaf.rank[at] = leaf.rank[last];
  // Without a branch: when the removed follower was the last, this is its own entry, cleared next.
  _placeOfRank[static_cast<std::size_t>(leaf.rank[at])] = place;
  leaf.x[last] = leaf.y[last] = leaf.z[last] = INF;
  leaf.rank[last] = EMPTY;
  _placeOfRank[static_cast<std::size_t>(pRank)] = -1;
  --_count;

  // Refit upwards until a child's bounds come out unchanged; nothing above them changes then.
  int index = leaf.parent;
  bool changed = SetChild<TLanes>(_nodes[static_cast<std::size_t>(index)], leaf.slot,
                                  LeafBounds<TLanes>(leaf));
  while (changed && _nodes[static_cast<std::size_t>(index)].parent >= 0) {
    const Node& node = _nodes[static_cast<std::size_t>(index)];
    const int parent = node.parent;
    changed = SetChild<TLanes>(_nodes[static_cast<std::size_t>(parent)], node.slot,
                               NodeBounds<TLanes>(node));
    index = parent;
  }
}

#if WIDE_LANES_BUILT
// The search and the removal on eight lanes, in AVX2 code, for processors that have it.
struct FollowerTreeWideLanes {
  __attribute__((target("avx2"))) static int Nearest(const FollowerTree& pTree,
                                                     const glm::vec3& pSlot) {
    return pTree.NearestIn<WIDE>(pSlot);
  }
  __attribute__((target("avx2"))) static void Remove(FollowerTree& pTree, int pRank) {
    pTree.RemoveIn<WIDE>(pRank);
  }
};
#endif

void FollowerTree::AllowWideLanes(bool pAllowed) {
  gWideLanesAllowed = pAllowed;
}

int FollowerTree::Nearest(const glm::vec3& pSlot) const {
#if WIDE_LANES_BUILT
  if (_wideLanes) return FollowerTreeWideLanes::Nearest(*this, pSlot);
#endif
  return NearestIn<NARROW>(pSlot);
}

void FollowerTree::Remove(int pRank) {
#if WIDE_LANES_BUILT
  if (_wideLanes) {
    FollowerTreeWideLanes::Remove(*this, pRank);
    return;
  }
#endif
  RemoveIn<NARROW>(pRank);
}
