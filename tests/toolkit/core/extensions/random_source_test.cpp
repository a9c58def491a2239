// The random source: its own mapping of the twister's words onto ranges, so that one seed draws the
// same values with every standard library (the standard distributions differ between libstdc++
// and libc++), and the run's seed reaching the process-wide source.
#include "toolkit/core/extensions/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "platform/base/run_seed.h"

namespace {

using VantoraTools::Core::Extensions::MersenneRandomSource;
using VantoraTools::Core::Extensions::RandomSource;

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Worked out once from the twister's specified output (its 10000th word from the default seed
// 5489 is 4123659995 in every library) through this mapping: a build whose mapping or engine
// differs fails here.
TEST(RandomSourceTest, OneSeedDrawsTheSameValuesEverywhere) {
  std::mt19937 engine;
  engine.discard(9999);
  ASSERT_EQ(engine(), 4123659995u) << "the engine itself is the standard's";

  MersenneRandomSource small(5489);
  std::vector<int> dice;
  for (int i = 0; i < 8; ++i) dice.push_back(small.Range(1, 7));
  EXPECT_EQ(dice, (std::vector<int>{5, 1, 6, 6, 1, 6, 6, 2}));

  MersenneRandomSource wide(5489);
  std::vector<int> words;
  for (int i = 0; i < 3; ++i) words.push_back(wide.Range(kIntMin, kIntMax));
  EXPECT_EQ(words, (std::vector<int>{1351727963, -1565614347, 1742863085}));

  MersenneRandomSource floats(5489);
  std::vector<float> unit;
  for (int i = 0; i < 3; ++i) unit.push_back(floats.Range(0.0f, 1.0f));
  EXPECT_EQ(unit, (std::vector<float>{0x1.a12378p-1f, 0x1.1574f2p-3f, 0x1.cfc3f6p-1f}));
}

TEST(RandomSourceTest, IntegersStayInTheirRangeAndReachEveryValue) {
  const struct {
    int min, max;
  } ranges[] = {
      {0, 1},                      // one value only
      {-3, 4},                     // across zero
      {0, 3},                      // rejection redraws: 2^32 mod 3 words are refused
      {kIntMin, kIntMin + 5},      // at the bottom of int
      {kIntMax - 5, kIntMax},      // at the top
      {kIntMin, kIntMax},          // the widest: 2^32 - 1 values
      {kIntMin, kIntMax / 2 + 1},  // 3 * 2^30 values: a quarter of the words are redrawn
  };
  MersenneRandomSource random(99);
  for (const auto& r : ranges) {
    const std::int64_t width = std::int64_t{r.max} - r.min;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = random.Range(r.min, r.max);
      ASSERT_GE(v, r.min) << r.min << ".." << r.max;
      ASSERT_LT(v, r.max) << r.min << ".." << r.max;
      seen.insert(v);
    }
    if (width <= 16) {
      EXPECT_EQ(static_cast<std::int64_t>(seen.size()), width) << r.min;
    }
  }
  EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its lower end";
  EXPECT_EQ(random.Range(5, -5), 5);
}

TEST(RandomSourceTest, ReseedingStartsTheSequenceAgain) {
  MersenneRandomSource fresh(42), reseeded(7);
  reseeded.Range(0, 100);
  reseeded.Seed(42);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(reseeded.Range(0, 1000), fresh.Range(0, 1000)) << i;
}

// A seeded run (--seed) reaches the process-wide source: after SeedRun it draws what a source made
// with that seed draws.
TEST(RandomSourceTest, TheRunSeedSeedsTheDefaultSource) {
  RandomSource& source = RandomSource::Default();
  for (const std::uint32_t seed : {0u, 1u, 20270104u}) {
    platform::SeedRun(seed);
    MersenneRandomSource expected(seed);
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(source.Range(0, 1 << 20), expected.Range(0, 1 << 20)) << seed;
      ASSERT_EQ(source.Range(-1.0f, 1.0f), expected.Range(-1.0f, 1.0f)) << seed;
    }
  }
}

}  // namespace
