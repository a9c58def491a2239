#include "toolkit/core/seeded_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace {

using VantoraTools::Core::SeededRandom;

constexpr std::int32_t kMax() {
  return std::numeric_limits<std::int32_t>::max();
}

struct FirstDrawCase {
  std::int32_t seed;
  std::int32_t firstDraw;
};

TEST(SeededRandomTest, FirstDrawsMatchTheReferenceSequence) {
  const FirstDrawCase cases[] = {
      {0, 1559595546}, {42, 1434747710}, {5, 726643700}, {6, 1848543519}, {9, 919275682},
  };
  for (const auto& c : cases) {
    SeededRandom random(c.seed);
    EXPECT_EQ(random.Next(), c.firstDraw) << "seed " << c.seed;
  }
}

TEST(SeededRandomTest, SameSeedGivesSameSequence) {
  SeededRandom a(123456);
  SeededRandom b(123456);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(a.Next(), b.Next()) << "draw " << i;
}

// Negative seeds use the magnitude; the smallest integer stands for the largest.
TEST(SeededRandomTest, SeedsThatShareAGenerator) {
  const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::pair<std::int32_t, std::int32_t> pairs[] = {{7, -7}, {kMin, kMax()}};
  for (const auto& [left, right] : pairs) {
    SeededRandom a(left);
    SeededRandom b(right);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(a.Next(), b.Next()) << "seeds " << left << " and " << right << ", draw " << i;
    }
  }
}

// Seed 2147483647 starts from an offset one modulus below seed 0's, so the two agree on their
// first draws (all a seeded shuffle takes). Seeding it overflows 32 bits; the wrapped result
// shows from the third draw on, where exact integer arithmetic would still agree.
TEST(SeededRandomTest, LargestSeedWrapsLikeThirtyTwoBitArithmetic) {
  SeededRandom zero(0);
  SeededRandom largest(kMax());
  const std::int32_t expectedZero[] = {1559595546, 1755192844, 1649316166, 1198642031};
  const std::int32_t expectedLargest[] = {1559595546, 1755192844, 1649316172, 1198642031};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(zero.Next(), expectedZero[i]) << "draw " << i;
    EXPECT_EQ(largest.Next(), expectedLargest[i]) << "draw " << i;
  }
}

// Extreme seeds drive the intermediate sums far outside 32 bits; the sanitizer build would
// flag signed overflow, and every draw must stay in range.
TEST(SeededRandomTest, DrawsStayInRangeForExtremeSeeds) {
  const std::int32_t seeds[] = {
      std::numeric_limits<std::int32_t>::min(),    -1, 1, 161803398, 161803399,
      std::numeric_limits<std::int32_t>::max() - 1};
  for (std::int32_t seed : seeds) {
    SeededRandom random(seed);
    for (int i = 0; i < 1000; ++i) {
      const std::int32_t v = random.Next();
      ASSERT_GE(v, 0) << "seed " << seed;
      ASSERT_LT(v, SeededRandom::kModulus) << "seed " << seed;
    }
  }
}

TEST(SeededRandomTest, DrawBelowIsTheScaledFraction) {
  SeededRandom raw(5);
  SeededRandom scaled(5);
  const std::int32_t bounds[] = {1, 2, 3, 4, 10, 1000, 7};
  for (std::int32_t n : bounds) {
    const std::int32_t draw = raw.Next();
    const std::int32_t below = scaled.NextBelow(n);
    EXPECT_EQ(below, static_cast<std::int32_t>(draw / 2147483647.0 * n)) << "n " << n;
    EXPECT_GE(below, 0);
    EXPECT_LT(below, n);
  }
  // 726643700 / 2147483647 * 4 = 1.35...
  EXPECT_EQ(SeededRandom(5).NextBelow(4), 1);
}

}  // namespace
