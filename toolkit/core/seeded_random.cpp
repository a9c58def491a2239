// Seeding and drawing for SeededRandom. All sums and differences are done in 64 bits and folded
// back to 32-bit two's complement, which is what the original 32-bit wrapping arithmetic gives
// without relying on signed overflow.
#include "toolkit/core/seeded_random.h"

#include <limits>

namespace VantoraTools::Core {
namespace {

constexpr std::int32_t kSeedConstant = 161803398;

// Two's complement truncation of a 64-bit value to 32 bits.
std::int32_t Wrap(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return Wrap(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

std::int32_t Add(std::int32_t a, std::int32_t b) {
  return Wrap(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
  const std::int32_t m =
      seed == std::numeric_limits<std::int32_t>::min() ? kModulus : (seed < 0 ? -seed : seed);
  std::int32_t mj = Sub(kSeedConstant, m);
  m_state[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    const int ii = (21 * i) % 55;
    m_state[ii] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk = Add(mk, kModulus);
    mj = m_state[ii];
  }
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = 1; i < 56; ++i) {
      m_state[i] = Sub(m_state[i], m_state[1 + (i + 30) % 55]);
      if (m_state[i] < 0) m_state[i] = Add(m_state[i], kModulus);
    }
  }
}

std::int32_t SeededRandom::Next() {
  if (++m_next >= 56) m_next = 1;
  if (++m_nextp >= 56) m_nextp = 1;
  std::int32_t v = Sub(m_state[m_next], m_state[m_nextp]);
  if (v == kModulus) --v;
  if (v < 0) v = Add(v, kModulus);
  m_state[m_next] = v;
  return v;
}

double SeededRandom::NextFraction() {
  return Next() * (1.0 / kModulus);
}

std::int32_t SeededRandom::NextBelow(std::int32_t n) {
  const double fraction = NextFraction();
  if (n <= 0) return 0;
  return static_cast<std::int32_t>(fraction * n);
}

}  // namespace VantoraTools::Core
