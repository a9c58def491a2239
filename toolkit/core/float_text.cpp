// Shortest round-trip digits by trying precisions in turn, then laid out by hand.
#include "toolkit/core/float_text.h"

#include <cstdio>
#include <cstdlib>

namespace VantoraTools::Core {
namespace {

// "%.{digits-1}e" for the smallest digit count that reads back as value.
template <class Float>
std::string ShortestScientific(Float value) {
  // Nine significant digits tell any two floats apart, and seventeen any two doubles, so for a
  // finite value the loop ends at its break no later than the last pass.
  constexpr int kMaxDigits = sizeof(Float) == 4 ? 9 : 17;
  char text[64];
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    // The precision of %e counts the digits after the point, hence one less than the significant
    // digits: 0.00125 needs three and gives "1.25e-03".
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    // A float is parsed by strtof directly, since reading it as a double and then narrowing could
    // round twice.
    const Float back = sizeof(Float) == 4 ? static_cast<Float>(std::strtof(text, nullptr))
                                          : static_cast<Float>(std::strtod(text, nullptr));
    if (back == value) break;
  }
  return text;
}

template <class Float>
std::string Shortest(Float value) {
  constexpr int kMaxDigits = sizeof(Float) == 4 ? 9 : 17;
  char text[64];
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    // Here the precision is the count of significant digits itself. %g turns to an exponent once
    // the number has more integer digits than that, so 100 already matches on the first pass as
    // "1e+02".
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    const Float back = sizeof(Float) == 4 ? static_cast<Float>(std::strtof(text, nullptr))
                                          : static_cast<Float>(std::strtod(text, nullptr));
    if (back == value) break;
  }
  return text;
}

template <class Float>
std::string Fixed(Float value) {
  // "-d.ddde+XX" split into sign, digits and the decimal exponent of the first digit.
  const std::string scientific = ShortestScientific(value);
  std::string digits;
  std::size_t i = 0;
  const bool negative = !scientific.empty() && scientific[0] == '-';
  if (negative) ++i;
  for (; i < scientific.size() && scientific[i] != 'e'; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = i < scientific.size() ? std::atoi(scientific.c_str() + i + 1) : 0;

  std::string integer;
  std::string fraction;
  if (exponent >= 0) {
    // 1250 arrives as digits "125" with exponent 3, so four integer digits are needed and one zero
    // is appended. 12.5 has the same digits with exponent 1 and splits into "12" and "5".
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      integer = digits + std::string(integerDigits - digits.size(), '0');
    } else {
      integer = digits.substr(0, integerDigits);
      fraction = digits.substr(integerDigits);
    }
  } else {
    integer = "0";
    // For 0.00125 the exponent is -3, which puts two zeros before "125".
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // The sign comes from the text and not from a comparison with zero, so negative zero is written
  // "-0".
  std::string result = negative ? "-" : "";
  result += integer;
  if (!fraction.empty()) result += "." + fraction;
  return result;
}

}  // namespace

std::string ShortestText(float value) {
  return Shortest(value);
}
std::string ShortestText(double value) {
  return Shortest(value);
}
std::string ShortestFixedText(float value) {
  return Fixed(value);
}
std::string ShortestFixedText(double value) {
  return Fixed(value);
}

}  // namespace VantoraTools::Core
