// The portable sine and cosine: within an ulp of glibc's (which differs from musl's in the last
// bit for about one angle in a hundred) over the angles a game meets, exact where the value is, and the same bits on
// every build: a few results are pinned, worked out once, so that a build whose arithmetic differs
// (contracted multiply-adds, a changed constant) fails here first.
#include "platform/base/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using platform::PortableCos;
using platform::PortableSin;

std::int64_t UlpsApart(float a, float b) {
  std::int32_t ia = 0, ib = 0;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  // Negative floats ordered below positive ones.
  const auto ordered = [](std::int32_t i) -> std::int64_t {
    return i < 0 ? std::int64_t{std::numeric_limits<std::int32_t>::min()} - i : i;
  };
  return std::llabs(ordered(ia) - ordered(ib));
}

TEST(PortableMathTest, StaysWithinAnUlpOfTheLibraryOverManyTurns) {
  for (int i = -200000; i <= 200000; ++i) {
    const float x = static_cast<float>(i) * 0.00731f;  // about -1462 to 1462 radians
    ASSERT_LE(UlpsApart(PortableSin(x), std::sin(x)), 1) << "sin " << x;
    ASSERT_LE(UlpsApart(PortableCos(x), std::cos(x)), 1) << "cos " << x;
  }
}

TEST(PortableMathTest, ExactValuesAndEdges) {
  EXPECT_EQ(PortableSin(0.0f), 0.0f);
  EXPECT_TRUE(std::signbit(PortableSin(-0.0f))) << "sin keeps the sign of zero";
  EXPECT_EQ(PortableCos(0.0f), 1.0f);
  EXPECT_EQ(PortableSin(1.5707964f), 1.0f);
  EXPECT_EQ(PortableCos(3.1415927f), -1.0f);
  EXPECT_EQ(PortableSin(-2.0f), -PortableSin(2.0f)) << "odd";
  EXPECT_EQ(PortableCos(-2.0f), PortableCos(2.0f)) << "even";
  for (const float bad :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(PortableSin(bad))) << bad;
    EXPECT_TRUE(std::isnan(PortableCos(bad))) << bad;
  }
  // Past a million radians whole turns come off first: still a sine, if a rougher one.
  const double big = 3.0e7;
  EXPECT_NEAR(PortableSin(big), std::sin(big), 1e-6);
  EXPECT_NEAR(PortableCos(big), std::cos(big), 1e-6);
}

TEST(PortableMathTest, GivesTheSameBitsEverywhere) {
  const struct {
    float x;
    std::uint32_t sin, cos;
  } pinned[] = {
      {0.5f, 0x3ef57744u, 0x3f60a940u},
      {10.166408f, 0xbf2cecf1u, 0xbf3cc433u},
      {-123.456f, 0x3f4dcee4u, 0xbf183f1bu},
      {1.5707964f, 0x3f800000u, 0xb33bbd2eu},
  };
  for (const auto& p : pinned) {
    const float s = PortableSin(p.x), c = PortableCos(p.x);
    std::uint32_t sb = 0, cb = 0;
    std::memcpy(&sb, &s, 4);
    std::memcpy(&cb, &c, 4);
    EXPECT_EQ(sb, p.sin) << "sin " << p.x;
    EXPECT_EQ(cb, p.cos) << "cos " << p.x;
  }
}

}  // namespace
