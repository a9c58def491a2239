// Integer helpers done so that no input hangs or overflows.
#include "toolkit/core/extensions/math_x.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace VantoraTools::Core::Extensions {

std::int32_t MathX::EuclidianDivision(std::int32_t p, std::int32_t d, std::int32_t& r) {
  if (d == 0) throw std::invalid_argument("MathX::EuclidianDivision: the divisor d is 0");
  if (p == std::numeric_limits<std::int32_t>::min() && d == -1) {
    r = 0;
    return p;
  }
  r = p % d;
  return p / d;
}

std::int32_t MathX::PGCD(std::int32_t A, std::int32_t B) {
  // Magnitudes in 64 bits: |INT32_MIN| does not fit in 32. With a zero on either side the
  // loop below ends at once, so no argument makes it spin.
  std::int64_t a = A < 0 ? -static_cast<std::int64_t>(A) : A;
  std::int64_t b = B < 0 ? -static_cast<std::int64_t>(B) : B;
  while (b != 0) {
    const std::int64_t larger = std::max(a, b);
    a = std::min(a, b);
    b = a == 0 ? 0 : larger % a;
    if (a == 0) a = larger;
  }
  if (a > std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error("MathX::PGCD: the greatest common divisor 2147483648 of " +
                              std::to_string(A) + " and " + std::to_string(B) +
                              " does not fit in a 32-bit integer");
  }
  return static_cast<std::int32_t>(a);
}

float MathX::Remap(float value, float iMin, float iMax, float fMin, float fMax) {
  const float t = iMin == iMax ? 0.0f : std::clamp((value - iMin) / (iMax - iMin), 0.0f, 1.0f);
  return fMin + (fMax - fMin) * t;
}

}  // namespace VantoraTools::Core::Extensions
