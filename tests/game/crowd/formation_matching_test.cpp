#include "game/crowd/formation_matching.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/crowd/crowd_formation.h"
#include "game/support/utils.h"

namespace {

constexpr int NONE = FormationMatching::NO_FOLLOWER;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

glm::vec3 X(float pX) {
  return glm::vec3(pX, 0.0f, 0.0f);
}

struct MatchCase {
  const char* name;
  std::vector<glm::vec3> followers;
  std::vector<glm::vec3> slots;
  FormationPass pass;
  std::vector<int> expected;  // Follower per slot.
};

// Hand-checked assignments; both matchers must give them.
TEST(FormationMatching, HandCheckedAssignments) {
  const std::vector<MatchCase> cases = {
      // The rim slot (index 1) chooses first and takes F1; the centre gets F0.
      {"adding: last slot chooses first",
       {X(1), X(-1)},
       {X(0), X(-2.5f)},
       FormationPass::AfterAdding,
       {0, 1}},
      // The centre chooses first; F0 and F1 are equally near and F1 is scanned first.
      {"removing: first slot chooses first, tie to the last follower",
       {X(1), X(-1)},
       {X(0), X(-2.5f)},
       FormationPass::AfterRemoving,
       {1, 0}},
      {"stacked followers, adding: lowest index",
       {X(1), X(1), X(1)},
       {X(0)},
       FormationPass::AfterAdding,
       {0}},
      {"stacked followers, removing: highest index",
       {X(1), X(1), X(1)},
       {X(0)},
       FormationPass::AfterRemoving,
       {2}},
      {"equally near at different places, adding",
       {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), X(1), X(-1)},
       {X(0)},
       FormationPass::AfterAdding,
       {0}},
      {"equally near at different places, removing",
       {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), X(1), X(-1)},
       {X(0)},
       FormationPass::AfterRemoving,
       {3}},
      {"exactly at the limit stays empty", {X(999)}, {X(0)}, FormationPass::AfterAdding, {NONE}},
      {"just inside the limit is taken", {X(998.5f)}, {X(0)}, FormationPass::AfterAdding, {0}},
      {"a far follower leaves the later slot empty",
       {X(0), X(1000)},
       {X(0), X(0.5f)},
       FormationPass::AfterAdding,
       {NONE, 0}},
      {"fewer followers than slots, adding",
       {X(0)},
       {X(0), X(1)},
       FormationPass::AfterAdding,
       {NONE, 0}},
      {"fewer followers than slots, removing",
       {X(0)},
       {X(0), X(1)},
       FormationPass::AfterRemoving,
       {0, NONE}},
      {"more followers than slots", {X(5), X(1), X(3)}, {X(2)}, FormationPass::AfterAdding, {1}},
      {"non-finite followers are never chosen",
       {X(kNaN), X(kInf), X(5)},
       {X(0), X(1)},
       FormationPass::AfterAdding,
       {NONE, 2}},
      {"a non-finite slot stays empty",
       {X(0), X(1)},
       {X(kNaN), X(kInf)},
       FormationPass::AfterRemoving,
       {NONE, NONE}},
      {"nothing at all", {}, {}, FormationPass::AfterAdding, {}},
      {"no follower", {}, {X(0)}, FormationPass::AfterAdding, {NONE}},
      {"no slot", {X(0)}, {}, FormationPass::AfterRemoving, {}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormationMatching::MatchQuadratic(c.followers, c.slots, c.pass), c.expected);
    EXPECT_EQ(FormationMatching::MatchWithTree(c.followers, c.slots, c.pass), c.expected);
  }
}

// Two followers whose squared distances to a slot differ while their float distances are equal:
// the tie rule is about the distances, so a matcher comparing squares would pick the wrong one.
TEST(FormationMatching, EqualDistancesFromDifferentSquaresAreTies) {
  const glm::vec3 slot(0.0f);
  glm::vec3 farther(0.0f);
  glm::vec3 nearer(0.0f);
  bool found = false;
  glm::vec3 previous(400.0f, 0.0f, 500.0f);
  for (int step = 1; step < 1000 && !found; ++step) {
    const glm::vec3 next(std::nextafter(previous.x, 1000.0f), 0.0f, 500.0f);
    if (FormationMatching::Distance(slot, next) == FormationMatching::Distance(slot, previous) &&
        FormationMatching::SquaredDistance(slot, next) >
            FormationMatching::SquaredDistance(slot, previous)) {
      farther = next;
      nearer = previous;
      found = true;
    }
    previous = next;
  }
  ASSERT_TRUE(found);

  const std::vector<glm::vec3> followers = {farther, nearer};
  for (const auto& [pass, expected] :
       {std::pair{FormationPass::AfterAdding, 0}, std::pair{FormationPass::AfterRemoving, 1}}) {
    EXPECT_EQ(FormationMatching::MatchQuadratic(followers, {slot}, pass),
              std::vector<int>{expected});
    EXPECT_EQ(FormationMatching::MatchWithTree(followers, {slot}, pass),
              std::vector<int>{expected});
  }
}

// ---- Fast matcher against the quadratic one -----------------------------------------------------

enum class Layout {
  Near,       // Followers at the slots of a slightly different head count, jittered.
  Displaced,  // The same, the whole crowd moved tens to hundreds of units away.
  Beyond,     // Part of the crowd moved past the distance limit.
  Stacked,    // Some followers where the leader stands, as when a gate adds them.
  Lattice,    // Small integer coordinates: many followers at the same place or equally far.
  Scattered,  // Anywhere in a wide box, off the ground too.
  Rings,      // On circles around a few slots: many equal distances, in float, to those slots.
  FarArc,     // On a short arc 700 units from the first slot, some stacked: near-ties from afar.
};

const char* LayoutName(Layout pLayout) {
  switch (pLayout) {
    case Layout::Near:
      return "near";
    case Layout::Displaced:
      return "displaced";
    case Layout::Beyond:
      return "beyond";
    case Layout::Stacked:
      return "stacked";
    case Layout::Lattice:
      return "lattice";
    case Layout::Scattered:
      return "scattered";
    case Layout::Rings:
      return "rings";
    case Layout::FarArc:
      return "far arc";
  }
  return "?";
}

// Slots as the crowd lays them: the spiral moved back behind the leader.
std::vector<glm::vec3> Formation(int pCount, float pPointRadius, float pZOffset) {
  std::vector<glm::vec3> slots = Utils::GeneratePointsInsideCircle(
      glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), pPointRadius, pCount);
  CrowdFormation::MoveBehind(slots, glm::vec3(0.0f, 0.0f, 1.0f), pZOffset);
  return slots;
}

// `pSlots` are the slots to be matched; rings are laid around some of them.
std::vector<glm::vec3> Followers(Layout pLayout, int pCount, std::mt19937& pRandom,
                                 const std::vector<glm::vec3>& pSlots = {}) {
  std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_int_distribution<int> smallInt(-3, 3);
  std::vector<glm::vec3> followers;
  if (pLayout == Layout::Lattice) {
    for (int i = 0; i < pCount; ++i) {
      followers.emplace_back(smallInt(pRandom), 0.0f, smallInt(pRandom));
    }
    return followers;
  }
  if (pLayout == Layout::Rings) {
    const std::vector<glm::vec3> centres =
        pSlots.empty() ? std::vector<glm::vec3>{glm::vec3(0.0f)} : pSlots;
    std::uniform_real_distribution<float> turn(0.0f, 6.2831855f);
    const float radii[] = {0.5f, 3.0f, 600.0f};
    for (int i = 0; i < pCount; ++i) {
      const float angle = turn(pRandom);
      const float radius = radii[i % 3];
      followers.push_back(centres[static_cast<std::size_t>(i * 16) % centres.size()] +
                          radius * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    return followers;
  }
  if (pLayout == Layout::FarArc) {
    const glm::vec3 centre = pSlots.empty() ? glm::vec3(0.0f) : pSlots.front();
    std::uniform_real_distribution<float> turn(0.9f, 1.0f);
    for (int i = 0; i < pCount; ++i) {
      const float angle = i % 5 == 0 ? 0.95f : turn(pRandom);
      followers.push_back(centre + 700.0f * glm::vec3(std::cos(angle), 0.0f, -std::sin(angle)));
    }
    return followers;
  }
  if (pLayout == Layout::Scattered) {
    std::uniform_real_distribution<float> wide(-60.0f, 60.0f);
    for (int i = 0; i < pCount; ++i) {
      followers.emplace_back(wide(pRandom), wide(pRandom) * 0.1f, wide(pRandom));
    }
    return followers;
  }

  // The previous formation had a somewhat different head count.
  const int previous =
      std::max(1, pCount + std::uniform_int_distribution<int>(-pCount / 4, pCount / 4)(pRandom));
  const std::vector<glm::vec3> oldSlots = Formation(previous, 0.4f, 1.0f);
  const glm::vec3 shift =
      pLayout == Layout::Displaced
          ? glm::vec3(40.0f + 300.0f * unit(pRandom), 0.0f, -40.0f - 200.0f * unit(pRandom))
          : glm::vec3(0.0f);
  for (int i = 0; i < pCount; ++i) {
    glm::vec3 position = oldSlots[static_cast<std::size_t>(i) % oldSlots.size()] + shift;
    position += glm::vec3(jitter(pRandom), 0.0f, jitter(pRandom));
    if (pLayout == Layout::Beyond && unit(pRandom) < 0.3f) position.x += 1000.0f;
    if (pLayout == Layout::Stacked && unit(pRandom) < 0.5f) position = glm::vec3(0.0f);
    followers.push_back(position);
  }
  return followers;
}

TEST(FormationMatching, FastMatchesQuadraticOnRandomCrowds) {
  const Layout layouts[] = {Layout::Near,    Layout::Displaced, Layout::Beyond, Layout::Stacked,
                            Layout::Lattice, Layout::Scattered, Layout::Rings,  Layout::FarArc};
  const int sizes[] = {0, 1, 2, 3, 5, 9, 17, 64, 150, 300, 777};
  std::mt19937 random(20240611u);
  int compared = 0;
  for (Layout layout : layouts) {
    for (int size : sizes) {
      for (int round = 0; round < 4; ++round) {
        // Mostly one slot per follower, as in play; now and then the counts differ.
        int slotCount = size;
        if (round == 3) slotCount = std::max(0, size + (size % 2 == 0 ? 3 : -3));
        const std::vector<glm::vec3> slots =
            layout == Layout::Lattice
                ? Followers(Layout::Lattice, slotCount, random)
                : Formation(slotCount, round == 1 ? 0.25f : 0.4f, round == 2 ? 0.0f : 1.0f);
        const std::vector<glm::vec3> followers = Followers(layout, size, random, slots);
        for (FormationPass pass : {FormationPass::AfterAdding, FormationPass::AfterRemoving}) {
          SCOPED_TRACE(std::string(LayoutName(layout)) + " size " + std::to_string(size) +
                       " slots " + std::to_string(slotCount) + " round " + std::to_string(round) +
                       (pass == FormationPass::AfterAdding ? " adding" : " removing"));
          const std::vector<int> expected =
              FormationMatching::MatchQuadratic(followers, slots, pass);
          ASSERT_EQ(FormationMatching::MatchWithTree(followers, slots, pass), expected);
          ASSERT_EQ(FormationMatching::Match(followers, slots, pass), expected);
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 8 * 11 * 4 * 2);
}

// Followers on a circle around slots that all coincide (a formation of radius 0): the tree
// cannot prune there, and Match hands the remaining slots to the plain scan part way through.
TEST(FormationMatching, CoincidentSlotsHandOverToThePlainScan) {
  std::mt19937 random(11u);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831855f);
  for (int size : {250, 600}) {
    const std::vector<glm::vec3> slots = Formation(size, 0.0f, 1.0f);
    std::vector<glm::vec3> followers;
    for (int i = 0; i < size; ++i) {
      const float angle = i % 7 == 0 ? 1.0f : turn(random);
      followers.push_back(slots.front() +
                          30.0f * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    for (FormationPass pass : {FormationPass::AfterAdding, FormationPass::AfterRemoving}) {
      SCOPED_TRACE(size);
      const std::vector<int> expected = FormationMatching::MatchQuadratic(followers, slots, pass);
      EXPECT_EQ(FormationMatching::Match(followers, slots, pass), expected);
      EXPECT_EQ(FormationMatching::MatchWithTree(followers, slots, pass), expected);
    }
  }
}

// In play every follower is within reach, so every slot is filled and each follower used once.
TEST(FormationMatching, EqualCountsWithinReachFillEverySlotOnce) {
  std::mt19937 random(7u);
  for (Layout layout : {Layout::Near, Layout::Displaced, Layout::Stacked}) {
    for (int size : {1, 2, 40, 500}) {
      SCOPED_TRACE(std::string(LayoutName(layout)) + " size " + std::to_string(size));
      const std::vector<glm::vec3> followers = Followers(layout, size, random);
      const std::vector<glm::vec3> slots = Formation(size, 0.4f, 1.0f);
      for (FormationPass pass : {FormationPass::AfterAdding, FormationPass::AfterRemoving}) {
        std::vector<int> taken = FormationMatching::Match(followers, slots, pass);
        std::sort(taken.begin(), taken.end());
        for (int i = 0; i < size; ++i) ASSERT_EQ(taken[static_cast<std::size_t>(i)], i);
      }
    }
  }
}

}  // namespace
