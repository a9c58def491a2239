// One re-formation of the crowd (spiral slots moved behind the leader, then the greedy matching)
// with the quadratic matcher, the k-d tree matcher and the game's pick between them, for
// followers standing near their new slots, displaced far from them, displaced almost to the
// distance limit, half of them stacked where the leader stands, or on a ring around coincident
// slots (the tree's worst case), from 100 to 100,000 followers (at 100,000 the quadratic matcher
// runs once and the tree alone not at all). The tree and the game's matcher must give the very
// assignment the quadratic one gave in the same run, or the case fails. After the runs it prints
// each case's times, the quadratic-to-game ratio and whether the assignments were the same.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/bench_main.h"
#include "game/crowd/crowd_formation.h"
#include "game/crowd/formation_matching.h"
#include "game/support/utils.h"

namespace {

constexpr float kPointRadius = 0.4f;
constexpr float kCrowdZOffset = 1.0f;

enum Layout { kNear = 0, kDisplaced = 1, kFar = 2, kStacked = 3, kRing = 4 };
const char* const kLayoutNames[] = {"near", "displaced", "far", "stacked", "ring"};
const int kLayouts[] = {kNear, kDisplaced, kFar, kStacked, kRing};
const int kCounts[] = {100, 1000, 10000, 100000};
constexpr int kLargest = 100000;

enum Matcher { kQuadratic = 0, kTree = 1, kMatch = 2 };
const char* const kMatcherNames[] = {"Quadratic", "Tree", "Match"};

// Steps 2 to 5 of a re-formation for a root at the origin, unrotated: the spiral, moved back so
// that the front-most slot sits kCrowdZOffset behind the leader.
std::vector<glm::vec3> Slots(int pCount, float pPointRadius = kPointRadius) {
  std::vector<glm::vec3> slots = Utils::GeneratePointsInsideCircle(
      glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), pPointRadius, pCount);
  CrowdFormation::MoveBehind(slots, glm::vec3(0.0f, 0.0f, 1.0f), kCrowdZOffset);
  return slots;
}

// Followers of a crowd that had 10% fewer members, around their old slots. Displaced crowds are
// moved about three disc diameters away (225 units at 10,000), far ones 900 units less a disc
// radius, so that every follower stays within the matching's limit; stacked crowds have their
// newest half at the leader. The ring is the tree's worst case: followers on a circle around a
// formation of radius 0, whose slots all coincide.
std::vector<glm::vec3> Followers(int pCount, Layout pLayout) {
  std::mt19937 random(12345u);
  std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
  const std::vector<glm::vec3> oldSlots = Slots(std::max(1, pCount - pCount / 10));
  const float discRadius = kPointRadius * std::sqrt(static_cast<float>(pCount));
  glm::vec3 shift(0.0f);
  if (pLayout == kDisplaced)
    shift = glm::vec3(4.0f * discRadius + 20.0f, 0.0f, -3.0f * discRadius - 15.0f);
  if (pLayout == kFar) shift = glm::vec3(0.6f, 0.0f, -0.8f) * (900.0f - 3.0f * discRadius);
  std::vector<glm::vec3> followers;
  followers.reserve(static_cast<std::size_t>(pCount));
  if (pLayout == kRing) {
    std::uniform_real_distribution<float> turn(0.0f, 6.2831855f);
    const glm::vec3 centre = Slots(1, 0.0f).front();
    for (int i = 0; i < pCount; ++i) {
      const float angle = turn(random);
      followers.push_back(centre + 30.0f * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    return followers;
  }
  for (int i = 0; i < pCount; ++i) {
    glm::vec3 position = oldSlots[static_cast<std::size_t>(i) % oldSlots.size()] + shift;
    position += glm::vec3(jitter(random), 0.0f, jitter(random));
    if (pLayout == kStacked && i >= pCount / 2) position = glm::vec3(0.0f);
    followers.push_back(position);
  }
  return followers;
}

// The quadratic matcher's assignment of each case (followers, layout), kept for the other two.
std::map<std::pair<int, int>, std::vector<int>>& Reference() {
  static std::map<std::pair<int, int>, std::vector<int>> reference;
  return reference;
}
// Per case and matcher, whether its assignment was the quadratic one's.
std::map<std::tuple<int, int, int>, bool>& Same() {
  static std::map<std::tuple<int, int, int>, bool> same;
  return same;
}

void BM_Reformation(benchmark::State& pState) {
  const int count = static_cast<int>(pState.range(0));
  const Layout layout = static_cast<Layout>(pState.range(1));
  const Matcher matcher = static_cast<Matcher>(pState.range(2));
  const std::vector<glm::vec3> followers = Followers(count, layout);
  std::vector<int> last;
  for (auto _ : pState) {
    const std::vector<glm::vec3> slots = Slots(count, layout == kRing ? 0.0f : kPointRadius);
    std::vector<int> assignment;
    switch (matcher) {
      case kQuadratic:
        assignment =
            FormationMatching::MatchQuadratic(followers, slots, FormationPass::AfterAdding);
        break;
      case kTree:
        assignment = FormationMatching::MatchWithTree(followers, slots, FormationPass::AfterAdding);
        break;
      case kMatch:
        assignment = FormationMatching::Match(followers, slots, FormationPass::AfterAdding);
        break;
    }
    benchmark::DoNotOptimize(assignment.data());
    last = std::move(assignment);
  }
  pState.SetLabel(std::string(kMatcherNames[matcher]) + " " + kLayoutNames[layout]);
  const std::pair<int, int> key(count, layout);
  if (matcher == kQuadratic) {
    Reference()[key] = last;
    return;
  }
  const auto reference = Reference().find(key);
  const bool same = reference != Reference().end() && reference->second == last;
  Same()[{count, layout, matcher}] = same;
  if (!same) pState.SkipWithError("the assignment is not the quadratic matcher's");
}

void Cases(benchmark::internal::Benchmark* pBenchmark) {
  // The three matchers of a case run one after the other, so that they see the same machine load.
  for (int layout : kLayouts) {
    for (int count : kCounts) {
      if (count == kLargest) continue;
      for (int matcher : {kQuadratic, kTree, kMatch}) pBenchmark->Args({count, layout, matcher});
    }
  }
  pBenchmark->ArgNames({"followers", "layout", "matcher"})->Unit(benchmark::kMillisecond);
}
void LargestCases(benchmark::internal::Benchmark* pBenchmark) {
  for (int layout : kLayouts) {
    for (int matcher : {kQuadratic, kMatch}) pBenchmark->Args({kLargest, layout, matcher});
  }
  pBenchmark->ArgNames({"followers", "layout", "matcher"})
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(1);
}

BENCHMARK(BM_Reformation)->Name("Reformation")->Apply(Cases);
// The quadratic matcher takes seconds at this size: one run each.
BENCHMARK(BM_Reformation)->Name("Reformation")->Apply(LargestCases);

// Five repetitions unless told otherwise, so that the table shows medians on a busy machine.
const bench::DefaultArguments kRepeat({"--benchmark_repetitions=5",
                                       "--benchmark_report_aggregates_only=true"});
const bench::RecordRunTimes kTimes;

// The time of a run whose name starts with pPrefix ("/iterations:1..." follows at the largest
// size), or a negative one.
double RunTime(const std::string& pPrefix) {
  const auto found = bench::RunTimes().lower_bound(pPrefix);
  if (found == bench::RunTimes().end() || found->first.compare(0, pPrefix.size(), pPrefix) != 0)
    return -1.0;
  if (found->first.size() != pPrefix.size() && found->first[pPrefix.size()] != '/') return -1.0;
  return found->second;
}

const bench::AfterRuns kTable([] {
  std::printf(
      "\nOne re-formation, median milliseconds; ratio = quadratic / game's matcher (Match);\n"
      "same = the tree's and the game's assignments were the quadratic one's in this run\n");
  std::printf("%-10s %-10s %12s %12s %12s %8s %5s\n", "followers", "layout", "quadratic", "tree",
              "match", "ratio", "same");
  int cases = 0, different = 0;
  for (int layout : kLayouts) {
    for (int count : kCounts) {
      double time[3] = {-1.0, -1.0, -1.0};
      for (int matcher : {kQuadratic, kTree, kMatch}) {
        time[matcher] = RunTime("Reformation/followers:" + std::to_string(count) + "/layout:" +
                                std::to_string(layout) + "/matcher:" + std::to_string(matcher));
      }
      if (time[kQuadratic] < 0 || time[kMatch] < 0) continue;
      bool same = true;
      for (int matcher : {kTree, kMatch}) {
        const auto found = Same().find({count, layout, matcher});
        if (found != Same().end()) same = same && found->second;
      }
      ++cases;
      different += same ? 0 : 1;
      char tree[16] = "           -";
      if (time[kTree] >= 0) std::snprintf(tree, sizeof tree, "%12.3f", time[kTree]);
      std::printf("%-10d %-10s %12.3f %s %12.3f %7.1fx %5s\n", count, kLayoutNames[layout],
                  time[kQuadratic], tree, time[kMatch], time[kQuadratic] / time[kMatch],
                  same ? "yes" : "NO");
    }
  }
  std::printf("assignments: %d of %d cases the same as the quadratic matcher's\n",
              cases - different, cases);
});

}  // namespace
