/*
 * Checks the conversion of floats and doubles to the shortest decimal text that still identifies
 * the value. The fixed form writes out all zeros instead of an exponent, and the other form is
 * held to the same exact round trip.
 */
#include "toolkit/core/float_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

using VantoraTools::Core::ShortestFixedText;
using VantoraTools::Core::ShortestText;

TEST(FloatTextTest, ShortestFixedTexts) {
  // The digits are the fewest that select the float, not its exact binary value. The largest float
  // therefore shows 34028235 followed by zeros.
  const std::pair<float, const char*> floats[] = {
      {0.0f, "0"},
      {0.1f, "0.1"},
      {1234.56f, "1234.56"},
      {-12.5f, "-12.5"},
      {1e20f, "100000000000000000000"},
      {0.00125f, "0.00125"},
      {16777216.0f, "16777216"},
      {1.005f, "1.005"},
      {3.4028235e38f, "340282350000000000000000000000000000000"},
  };
  for (const auto& [value, expected] : floats)
    EXPECT_EQ(ShortestFixedText(value), expected) << value;
  // Each type needs its own search: 0.1f widened to double would need many more digits than 0.1.
  const std::pair<double, const char*> doubles[] = {
      {0.1, "0.1"},
      {2.675, "2.675"},
      {1e-7, "0.0000001"},
      {123456789012.5, "123456789012.5"},
  };
  for (const auto& [value, expected] : doubles)
    EXPECT_EQ(ShortestFixedText(value), expected) << value;
}

// Whatever the form, the text reads back as the very same value.
TEST(FloatTextTest, TextsReadBackExactly) {
  // Includes the smallest normal, the smallest subnormal and the largest float, where precision or
  // range runs out first.
  const float floats[] = {0.1f,
                          1.0f / 3.0f,
                          123456.789f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -7.25e-12f};
  for (float value : floats) {
    // Parsed with strtof, so the text is rounded straight to float, and compared without
    // tolerance.
    EXPECT_EQ(std::strtof(ShortestText(value).c_str(), nullptr), value) << ShortestText(value);
    EXPECT_EQ(std::strtof(ShortestFixedText(value).c_str(), nullptr), value) << value;
  }
  // 5e-324 selects the smallest subnormal double.
  const double doubles[] = {0.1, 1.0 / 3.0, 5e-324, std::numeric_limits<double>::max(), -2.5e100};
  for (double value : doubles) {
    EXPECT_EQ(std::strtod(ShortestText(value).c_str(), nullptr), value) << ShortestText(value);
    EXPECT_EQ(std::strtod(ShortestFixedText(value).c_str(), nullptr), value) << value;
  }
  EXPECT_EQ(ShortestText(0.1f), "0.1");
}

}  // namespace
