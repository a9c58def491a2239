// The follower tree on its own: the nearest follower still in the tree under the matching's rules
// (strictly within the limit, the lowest rank among equal float distances), the empty tree, and
// removals, checked by hand and against a brute-force scan on seeded random sets.
#include "game/crowd/follower_tree.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/crowd/formation_matching.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The definition the tree must agree with: a scan over the followers still present.
int BruteNearest(const std::vector<glm::vec3>& pPositions, const std::vector<char>& pPresent,
                 const glm::vec3& pSlot, float pLimit) {
  float best = pLimit;
  int rank = -1;
  for (int r = 0; r < static_cast<int>(pPositions.size()); ++r) {
    if (!pPresent[static_cast<std::size_t>(r)]) continue;
    const float distance =
        FormationMatching::Distance(pSlot, pPositions[static_cast<std::size_t>(r)]);
    if (distance < best) {  // a NaN distance never wins
      best = distance;
      rank = r;
    }
  }
  return rank;
}

TEST(FollowerTree, AnEmptyTreeHasNobodyNear) {
  const FollowerTree empty({}, 10.0f);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.Nearest(glm::vec3(0.0f)), -1);

  // Followers with a non-finite coordinate are left out; a tree of only those is empty too.
  const FollowerTree leftOut({glm::vec3(kNaN, 0, 0), glm::vec3(0, kInf, 0)}, 10.0f);
  EXPECT_EQ(leftOut.Count(), 0);
  EXPECT_EQ(leftOut.Nearest(glm::vec3(0.0f)), -1);

  // Emptied by removals.
  FollowerTree emptied({glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}, 10.0f);
  emptied.Remove(1);
  emptied.Remove(0);
  EXPECT_EQ(emptied.Count(), 0);
  EXPECT_EQ(emptied.Nearest(glm::vec3(1, 0, 0)), -1);
}

TEST(FollowerTree, HandCheckedQueries) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> followers;
    float limit;
    glm::vec3 slot;
    int expected;
  };
  const Case cases[] = {
      {"the nearest", {{5, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 999.0f, {0, 0, 0}, 1},
      {"equal distances on both sides: the lower rank", {{2, 0, 0}, {-2, 0, 0}}, 999.0f, {}, 0},
      {"ties in another order", {{0, 0, 3}, {3, 0, 0}, {0, 0, -3}}, 999.0f, {}, 0},
      {"coincident followers: the lowest rank", {{4, 0, 4}, {1, 0, 1}, {1, 0, 1}}, 999.0f, {}, 1},
      {"exactly at the limit is not near", {{5, 0, 0}}, 5.0f, {}, -1},
      {"just inside the limit", {{4.999f, 0, 0}}, 5.0f, {}, 0},
      {"a zero limit lets nobody near", {{0, 0, 0}}, 0.0f, {}, -1},
      {"a non-finite slot has nobody near", {{0, 0, 0}}, 999.0f, {kNaN, 0, 0}, -1},
      {"a follower left out is never chosen", {{kNaN, 0, 0}, {7, 0, 0}}, 999.0f, {}, 1},
      {"height counts", {{0, 3, 0}, {2.5f, 0, 0}}, 999.0f, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FollowerTree tree(c.followers, c.limit);
    EXPECT_EQ(tree.Nearest(c.slot), c.expected);
  }
}

TEST(FollowerTree, RemovedFollowersAreNoLongerFoundAndTheNextInLineIs) {
  // Ranks 0, 1 and 2 tie at distance 1 from the origin; rank 3 is farther.
  FollowerTree tree({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {3, 0, 0}}, 999.0f);
  ASSERT_EQ(tree.Count(), 4);
  const int expected[] = {0, 1, 2, 3, -1};
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    const int found = tree.Nearest(glm::vec3(0.0f));
    ASSERT_EQ(found, expected[step]);
    if (found >= 0) tree.Remove(found);
    EXPECT_EQ(tree.Count(), 3 - step > 0 ? 3 - step : 0);
  }
}

TEST(FollowerTree, WorkCountsWhatTheSearchLookedAt) {
  std::vector<glm::vec3> followers;
  for (int i = 0; i < 500; ++i) followers.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
  const FollowerTree tree(followers, 999.0f);
  EXPECT_EQ(tree.Examined(), 0);
  EXPECT_EQ(tree.Nearest(glm::vec3(250.2f, 0, 0)), 250);
  const long long one = tree.Examined();
  EXPECT_GT(one, 0);
  EXPECT_LT(one, 500) << "a line of followers is pruned, not scanned";
  tree.Nearest(glm::vec3(10.0f, 0, 0));
  EXPECT_GT(tree.Examined(), one);
}

TEST(FollowerTree, ATreeBuiltAgainKnowsOnlyItsNewFollowers) {
  // First a large crowd with far slots (directional bounds on), partly removed; then, in the same
  // tree, a small crowd near its slots with a shorter limit, which must answer as a fresh tree.
  std::mt19937 random(20270104u);
  std::uniform_real_distribution<float> wide(-20.0f, 20.0f);
  std::vector<glm::vec3> first;
  std::vector<glm::vec3> farSlots;
  for (int i = 0; i < 600; ++i) {
    first.emplace_back(wide(random), 0.0f, wide(random));
    farSlots.emplace_back(300.0f + wide(random), 0.0f, -400.0f + wide(random));
  }
  FollowerTree tree;
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.Nearest(glm::vec3(0.0f)), -1);
  tree.Build(first, 999.0f, farSlots);
  for (int s = 0; s < 300; ++s) {
    const int found = tree.Nearest(farSlots[static_cast<std::size_t>(s)]);
    ASSERT_GE(found, 0);
    tree.Remove(found);
  }
  ASSERT_GT(tree.Examined(), 0);

  std::vector<glm::vec3> second;
  for (int i = 0; i < 40; ++i) second.emplace_back(0.2f * wide(random), 0.0f, 0.2f * wide(random));
  const float limit = 3.0f;
  tree.Build(second, limit);
  EXPECT_EQ(tree.Count(), 40);
  EXPECT_EQ(tree.Examined(), 0);
  std::vector<char> present(second.size(), 1);
  for (int s = 0; s < 40; ++s) {
    SCOPED_TRACE(s);
    const glm::vec3 slot(0.25f * wide(random), 0.0f, 0.25f * wide(random));
    const int expected = BruteNearest(second, present, slot, limit);
    ASSERT_EQ(tree.Nearest(slot), expected);
    if (expected < 0) continue;
    tree.Remove(expected);
    present[static_cast<std::size_t>(expected)] = 0;
  }
}

// Layouts of followers and slots; `slotsFar` puts the slots well away from the followers, in a
// narrow cone of directions, which switches on the tree's directional bounds.
struct RandomCase {
  const char* name;
  int followers;
  float spread;   // followers uniform in [-spread, spread] on x and z, a tenth of it on y
  bool lattice;   // whole-number coordinates: many exact ties
  bool slotsFar;  // slots some hundreds of units away
  float limit;
};

// Queries and removals on each case, checked against the brute-force scan.
void CheckAgainstBruteForce(const std::vector<RandomCase>& pCases) {
  std::mt19937 random(20241224u);
  for (const RandomCase& c : pCases) {
    SCOPED_TRACE(c.name);
    std::uniform_real_distribution<float> wide(-c.spread, c.spread);
    std::uniform_int_distribution<int> whole(static_cast<int>(-c.spread),
                                             static_cast<int>(c.spread));
    const auto point = [&] {
      if (c.lattice)
        return glm::vec3(static_cast<float>(whole(random)), 0.0f,
                         static_cast<float>(whole(random)));
      return glm::vec3(wide(random), 0.1f * wide(random), wide(random));
    };
    std::vector<glm::vec3> followers;
    for (int i = 0; i < c.followers; ++i) followers.push_back(point());
    std::vector<glm::vec3> slots;
    const glm::vec3 away = c.slotsFar ? glm::vec3(300.0f, 0.0f, -400.0f) : glm::vec3(0.0f);
    for (int i = 0; i < c.followers; ++i) slots.push_back(away + point());

    FollowerTree tree(followers, c.limit, slots);
    std::vector<char> present(followers.size(), 1);
    int count = c.followers;
    std::uniform_int_distribution<int> anyRank(0, c.followers - 1);
    for (std::size_t s = 0; s < slots.size() && count > 0; ++s) {
      const int expected = BruteNearest(followers, present, slots[s], c.limit);
      ASSERT_EQ(tree.Nearest(slots[s]), expected) << "slot " << s;
      // As the matching does, the follower found leaves; now and then another one as well.
      int leaving = expected;
      if (leaving < 0 || s % 5 == 4) {
        leaving = anyRank(random);
        while (!present[static_cast<std::size_t>(leaving)]) leaving = (leaving + 1) % c.followers;
      }
      tree.Remove(leaving);
      present[static_cast<std::size_t>(leaving)] = 0;
      --count;
      ASSERT_EQ(tree.Count(), count);
    }
  }
}

TEST(FollowerTree, AgreesWithABruteForceScanOnSeededRandomSets) {
  const std::vector<RandomCase> cases = {
      {"one follower", 1, 5.0f, false, false, 999.0f},
      {"a part-filled leaf", 8, 5.0f, false, false, 999.0f},
      {"a part-filled leaf and one", 9, 5.0f, false, false, 999.0f},
      {"a leaf's worth", 32, 5.0f, false, false, 999.0f},
      {"one past a leaf", 33, 5.0f, false, false, 999.0f},
      {"one node of leaves", 65, 10.0f, false, false, 999.0f},
      {"two levels", 257, 10.0f, false, false, 999.0f},
      {"a crowd", 700, 20.0f, false, false, 999.0f},
      {"a lattice of ties", 300, 4.0f, true, false, 999.0f},
      {"a lattice, a short limit", 300, 6.0f, true, false, 2.5f},
      {"slots far off", 400, 15.0f, false, true, 999.0f},
      {"slots far off, beyond some limits", 400, 15.0f, false, true, 520.0f},
      {"many", 3000, 40.0f, false, false, 999.0f},
  };
  // On the processor's wider lanes, where it has them, and on four (the browser's).
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide lanes allowed" : "four lanes");
    FollowerTree::AllowWideLanes(wide);
    CheckAgainstBruteForce(cases);
  }
  FollowerTree::AllowWideLanes(true);
}

}  // namespace
