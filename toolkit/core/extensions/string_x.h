// Number-to-text helpers for scores and counters: digit grouping and the short "1.23K" form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace VantoraTools::Core::Extensions {

struct StringX {
  // The decimal digits of value in groups of three from the right joined by separator, with a
  // leading space or comma left by the grouping removed: 1234567 -> "1 234 567". With another
  // separator a leading separator stays (123456 with "." -> ".123.456"). A negative value is
  // its magnitude grouped, after a minus sign: -123456 -> "-123 456".
  static std::string SeparateThousands(std::int64_t value, std::string_view separator = " ");

  // The value with at most two decimals, "." as the decimal point, no grouping, no digit
  // before the point when it is 0 and nothing at all for 0 (0.5 -> ".5", 0 -> ""), then passed
  // to Format. Rounding is half away from zero on the shortest decimal form of the value
  // (1.005f -> "1.01"), so what a person reads as the number is what gets rounded.
  static std::string ToStringFormated(float value);
  static std::string ToStringFormated(double value);
  static std::string ToStringFormated(std::int32_t value);
  static std::string ToStringFormated(std::int64_t value);

  // Shortens a number text written as ToStringFormated writes it: four or more integer digits
  // become one to three digits, two more after "." unless both are 0, and a suffix from
  // GetSuffix (12345 -> "12.34K", 1000 -> "1K"); shorter numbers keep their integer part ("0"
  // when empty) and any decimals after "," (12.5 -> "12,5", ".5" -> "0,5"). A leading minus
  // sign is kept in front of the shortened magnitude (-123456 -> "-123.45K").
  static std::string Format(std::string_view number);

  // "K", "M", "B", "T", "Q" for 1 to 5 thousands groups; above 5, the suffix of n - 5 followed
  // by "Q" (6 -> "KQ", 10 -> "QQ"). Empty for n < 1.
  static std::string GetSuffix(int numberOfThousands);
};

}  // namespace VantoraTools::Core::Extensions
