// One re-formation of the crowd (spiral slots moved behind the leader, then the greedy matching)
// with the quadratic matcher, the k-d tree matcher and the game's pick between them, for
// followers standing near their new slots, displaced far from them, displaced almost to the
// distance limit, half of them stacked where the leader stands, or on a ring around coincident
// slots (the tree's worst case). After the runs it prints each case's times and the
// quadratic-to-fast ratio.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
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
const int kCounts[] = {100, 1000, 10000};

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

void BM_Reformation(benchmark::State& pState) {
  const int count = static_cast<int>(pState.range(0));
  const Layout layout = static_cast<Layout>(pState.range(1));
  const Matcher matcher = static_cast<Matcher>(pState.range(2));
  const std::vector<glm::vec3> followers = Followers(count, layout);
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
  }
  pState.SetLabel(std::string(kMatcherNames[matcher]) + " " + kLayoutNames[layout]);
}

void Cases(benchmark::internal::Benchmark* pBenchmark) {
  // The three matchers of a case run one after the other, so that they see the same machine load.
  for (int layout : kLayouts) {
    for (int count : kCounts) {
      for (int matcher : {kQuadratic, kTree, kMatch}) pBenchmark->Args({count, layout, matcher});
    }
  }
  pBenchmark->ArgNames({"followers", "layout", "matcher"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Reformation)->Name("Reformation")->Apply(Cases);

// Five repetitions unless told otherwise, so that the table shows medians on a busy machine.
const bench::DefaultArguments kRepeat({"--benchmark_repetitions=5",
                                       "--benchmark_report_aggregates_only=true"});
const bench::RecordRunTimes kTimes;

const bench::AfterRuns kTable([] {
  std::printf(
      "\nOne re-formation, median milliseconds; ratio = quadratic / game's matcher (Match)\n");
  std::printf("%-10s %-10s %12s %12s %12s %8s\n", "followers", "layout", "quadratic", "tree",
              "match", "ratio");
  for (int layout : kLayouts) {
    for (int count : kCounts) {
      double time[3] = {0.0, 0.0, 0.0};
      bool complete = true;
      for (int matcher : {kQuadratic, kTree, kMatch}) {
        const std::string name = "Reformation/followers:" + std::to_string(count) +
                                 "/layout:" + std::to_string(layout) +
                                 "/matcher:" + std::to_string(matcher);
        const auto found = bench::RunTimes().find(name);
        complete = complete && found != bench::RunTimes().end();
        if (found != bench::RunTimes().end()) time[matcher] = found->second;
      }
      if (!complete) continue;
      std::printf("%-10d %-10s %12.3f %12.3f %12.3f %7.1fx\n", count, kLayoutNames[layout],
                  time[kQuadratic], time[kTree], time[kMatch], time[kQuadratic] / time[kMatch]);
    }
  }
});

}  // namespace
