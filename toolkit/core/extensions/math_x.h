// Small integer and float helpers: range tests, truncating division with remainder, greatest
// common divisor and linear remapping.
#pragma once

#include <cstdint>

namespace VantoraTools::Core::Extensions {

struct MathX {
  // true when min <= value <= max.
  template <class T>
  static bool Inside(T value, T min, T max) {
    return min <= value && value <= max;
  }

  // The quotient p / d truncated toward zero; the remainder (sign of p) goes to r.
  // Throws std::invalid_argument when d is 0. The one quotient that does not fit,
  // INT32_MIN / -1, wraps to INT32_MIN with remainder 0.
  static std::int32_t EuclidianDivision(std::int32_t p, std::int32_t d, std::int32_t& r);

  // Greatest common divisor. Works on the magnitudes, so signs do not matter; PGCD(n, 0) and
  // PGCD(0, n) are |n|, PGCD(0, 0) is 0. Throws std::overflow_error for the only result that
  // does not fit, 2^31 (INT32_MIN with itself or with 0).
  static std::int32_t PGCD(std::int32_t A, std::int32_t B);

  // fMin + (fMax - fMin) * t, t = (value - iMin) / (iMax - iMin) clamped to [0, 1]; t is 0
  // when iMin == iMax.
  static float Remap(float value, float iMin, float iMax, float fMin, float fMax);
};

}  // namespace VantoraTools::Core::Extensions
