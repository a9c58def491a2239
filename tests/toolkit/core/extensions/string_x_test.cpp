/*
 * Checks how StringX turns numbers into short display texts, groups digits by thousands and picks
 * the suffix letters. Below 1000 a short text keeps up to two decimals after a comma. From 1000
 * on, it shows the leading group, a point with two digits if needed, and a suffix.
 */
#include "toolkit/core/extensions/string_x.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using VantoraTools::Core::Extensions::StringX;

// The value is a double so that one row can be narrowed and passed to several overloads.
struct NumberCase {
  double value;
  const char* expected;
};

// The short form of scores as a player sees them; through float, double and (for whole
// numbers) integers, since each has its own way into the "#.##" text.
TEST(StringXTest, FormatOfNumbers) {
  // Digits past the second are cut, not rounded, once a suffix is used: 12345 gives 12.34K, and
  // 999999 stays below 1M. A fraction of 00 is dropped, but 1.50K keeps its zero.
  const NumberCase cases[] = {
      {999, "999"},       {1000, "1K"},       {1500, "1.50K"},     {12345, "12.34K"},
      {1234567, "1.23M"}, {1234.56, "1.23K"}, {12.5, "12,5"},      {0.5, "0,5"},
      {0, "0"},           {100000, "100K"},   {999999, "999.99K"}, {1000000000, "1B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringX::ToStringFormated(static_cast<float>(c.value)), c.expected) << c.value;
    EXPECT_EQ(StringX::ToStringFormated(c.value), c.expected) << c.value;
    // Values added to this table must fit in std::int32_t, since converting a larger double is
    // undefined.
    if (c.value == static_cast<std::int32_t>(c.value)) {
      EXPECT_EQ(StringX::ToStringFormated(static_cast<std::int32_t>(c.value)), c.expected)
          << c.value;
    }
  }
}

// At most two decimals, rounded half away from zero on the number as written, carries included.
TEST(StringXTest, FormatRoundsToTwoDecimals) {
  // The double nearest to 1.005 lies just below it, so rounding the binary value would give 1.
  // Rounding the shortest decimal text gives 1,01. A carry can reach the next group: 999.995
  // becomes 1000 and then 1K.
  const NumberCase cases[] = {
      {0.125, "0,13"}, {1.005, "1,01"}, {2.675, "2,68"}, {9.999, "10"},
      {999.995, "1K"}, {0.001, "0"},    {0.004, "0"},    {0.005, "0,01"},
      {12.10, "12,1"}, {99.999, "100"}, {1e15, "1Q"},    {1e18, "1KQ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringX::ToStringFormated(c.value), c.expected) << c.value;
  }
  // Widened to double this float reads 1.00499999..., so it needs its own shortest text.
  EXPECT_EQ(StringX::ToStringFormated(1.005f), "1,01");
}

// A minus sign stays in front of the shortened magnitude instead of counting as a digit.
TEST(StringXTest, FormatOfNegativeNumbers) {
  // -0.001 rounds to zero and loses its sign.
  const NumberCase cases[] = {
      {-999, "-999"}, {-1000, "-1K"}, {-123456, "-123.45K"}, {-1234.56, "-1.23K"},
      {-0.5, "-0,5"}, {-0.001, "0"},  {-12345, "-12.34K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringX::ToStringFormated(c.value), c.expected) << c.value;
  }
  // The magnitude does not fit in std::int32_t, so it cannot be negated in that type.
  EXPECT_EQ(StringX::ToStringFormated(std::numeric_limits<std::int32_t>::min()), "-2.14B");
}

TEST(StringXTest, FormatOfNumberTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "0"},      {".5", "0,5"},  {"12.5", "12,5"},           {"1234.56", "1.23K"},
      {"1000", "1K"}, {"100", "100"}, {"1234567890123", "1.23T"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StringX::Format(text), expected) << text;
}

TEST(StringXTest, NonFiniteValuesAreNamed) {
  EXPECT_EQ(StringX::ToStringFormated(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(StringX::ToStringFormated(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(StringX::ToStringFormated(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(StringXTest, SeparateThousands) {
  struct Case {
    std::int64_t value;
    const char* separator;
    const char* expected;
  };
  // Separators go in front of each group of three, so six digits get a leading one that must be
  // trimmed. The sign is kept apart: -123456 does not become "- 123 456". The last row's magnitude
  // exceeds std::int64_t.
  const Case cases[] = {
      {1234567, " ", "1 234 567"},
      {123456, " ", "123 456"},
      {123456, ",", "123,456"},
      {123456, ".", ".123.456"},  // only a space or comma is taken off the front
      {1234, ",", "1,234"},
      {999, " ", "999"},
      {0, " ", "0"},
      {123456, ", ", "123, 456"},
      {-123456, " ", "-123 456"},
      {-1234, ",", "-1,234"},
      {-12, " ", "-12"},
      {std::numeric_limits<std::int64_t>::min(), " ", "-9 223 372 036 854 775 808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringX::SeparateThousands(c.value, c.separator), c.expected)
        << c.value << " with '" << c.separator << "'";
  }
  EXPECT_EQ(StringX::SeparateThousands(1234567), "1 234 567");
}

TEST(StringXTest, GetSuffix) {
  // The five letters repeat with a Q added per round: 6 = 1 + 5 gives KQ, 11 = 1 + 5 + 5 gives
  // KQQ.
  const std::pair<int, const char*> cases[] = {
      {1, "K"},  {2, "M"},   {3, "B"},    {4, "T"}, {5, "Q"},
      {6, "KQ"}, {10, "QQ"}, {11, "KQQ"}, {0, ""},  {-3, ""},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(StringX::GetSuffix(n), expected) << n;
}

}  // namespace
