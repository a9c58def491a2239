/*
 * Runs MathX's integer and float helpers through tables of inputs and expected results. The
 * integer cases concentrate on the ends of the 32-bit range, where a negation or a division can
 * leave the type. The float cases cover clamping, empty and reversed intervals.
 */
#include "toolkit/core/extensions/math_x.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using VantoraTools::Core::Extensions::MathX;
// The magnitude of kMin is 2147483648, one more than kMax, so it cannot be negated within the
// type.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(MathXTest, PGCD) {
  struct Case {
    std::int32_t a, b, expected;
  };
  // The result carries no sign, and 0 leaves the other number as it is. kMin and kMax have
  // consecutive magnitudes, hence 1.
  const Case cases[] = {
      {12, 18, 6},        {18, 12, 6},  {7, 13, 1},      {5, 5, 5},  {0, 0, 0},
      {0, 5, 5},          {5, 0, 5},    {-4, 6, 2},      {4, -6, 2}, {-4, -6, 2},
      {kMax, kMax, kMax}, {kMin, 6, 2}, {kMin, kMax, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(MathX::PGCD(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(MathXTest, PGCDThatDoesNotFitIsRefused) {
  // Both results would be 2147483648, which std::int32_t cannot hold.
  EXPECT_THROW(MathX::PGCD(kMin, 0), std::overflow_error);
  EXPECT_THROW(MathX::PGCD(kMin, kMin), std::overflow_error);
}

TEST(MathXTest, EuclidianDivisionTruncatesTowardZero) {
  struct Case {
    std::int32_t p, d, quotient, remainder;
  };
  // The remainder takes the sign of p: -7 = 2 * -3 - 1. kMin / -1 is undefined for the plain
  // operator, and here it is expected to wrap to kMin with remainder 0.
  const Case cases[] = {
      {7, 2, 3, 1}, {-7, 2, -3, -1},     {7, -2, -3, 1},     {-7, -2, 3, -1},
      {0, 3, 0, 0}, {kMin, -1, kMin, 0}, {kMin, 1, kMin, 0},
  };
  for (const auto& c : cases) {
    // 99 is no expected remainder, so a call that leaves r unwritten fails.
    std::int32_t r = 99;
    EXPECT_EQ(MathX::EuclidianDivision(c.p, c.d, r), c.quotient) << c.p << " / " << c.d;
    EXPECT_EQ(r, c.remainder) << c.p << " / " << c.d;
  }
  std::int32_t r = 0;
  EXPECT_THROW(MathX::EuclidianDivision(1, 0, r), std::invalid_argument);
}

TEST(MathXTest, Remap) {
  struct Case {
    float value, iMin, iMax, fMin, fMax, expected;
  };
  // Values outside the input interval are clamped, and an empty interval gives fMin. A reversed
  // one works too: (7 - 10) / (0 - 10) = 0.3.
  const Case cases[] = {
      {5, 0, 10, 0, 100, 50}, {-5, 0, 10, 0, 100, 0}, {15, 0, 10, 0, 100, 100},
      {2, 2, 2, 10, 20, 10},  {7, 10, 0, 0, 1, 0.3f}, {0.5f, 0, 1, 1, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(MathX::Remap(c.value, c.iMin, c.iMax, c.fMin, c.fMax), c.expected)
        << c.value << " in [" << c.iMin << ", " << c.iMax << "]";
  }
}

TEST(MathXTest, InsideIncludesBothEnds) {
  EXPECT_TRUE(MathX::Inside(1, 1, 3));
  EXPECT_TRUE(MathX::Inside(3, 1, 3));
  EXPECT_FALSE(MathX::Inside(4, 1, 3));
  EXPECT_FALSE(MathX::Inside(0.999f, 1.0f, 3.0f));
}

}  // namespace
