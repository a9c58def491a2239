// A small seeded pseudo-random generator whose sequence is fixed by its seed, so that shuffles
// and picks made from one seed repeat exactly on every device and every run.
#pragma once

#include <array>
#include <cstdint>

namespace VantoraTools::Core {

// Knuth's subtractive generator (seed constant 161803398, modulus 2147483647). Every value it
// produces, and the whole state sequence, is a function of the seed alone. Arithmetic wraps as
// 32-bit signed integers do. Cheap to create: a value type owning 56 integers.
class SeededRandom {
 public:
  // Draws lie in [0, kModulus).
  static constexpr std::int32_t kModulus = 2147483647;

  explicit SeededRandom(std::int32_t seed);

  // The next raw draw, 0 <= draw < kModulus. Advances the state.
  std::int32_t Next();

  // A draw below n: the integer part of (draw / kModulus) * n, taken from one raw draw.
  // 0 <= result < n for n > 0; n <= 0 yields 0 (still consuming one draw).
  std::int32_t NextBelow(std::int32_t n);

  // The next draw as a fraction, draw / kModulus, in [0, 1).
  double NextFraction();

 private:
  std::array<std::int32_t, 56> m_state{};
  int m_next = 0;
  int m_nextp = 21;
};

}  // namespace VantoraTools::Core
