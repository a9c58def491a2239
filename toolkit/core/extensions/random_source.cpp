// Unseeded randomness for the extension helpers, and the mapping of the generator's words onto
// ranges. The mapping is our own, not a standard distribution: those differ between standard
// libraries (libstdc++ natively, libc++ in the browser build), and a seeded run must draw the
// same values everywhere.
#include "toolkit/core/extensions/random_source.h"

#include <chrono>
#include <exception>

#include "platform/base/run_seed.h"

namespace VantoraTools::Core::Extensions {

float MersenneRandomSource::Range(float min, float max) {
  // 24 random bits over the closed unit interval: both 0 and 1 can come out, so both ends of
  // the range are reachable as the engine's float ranges promise.
  constexpr std::uint32_t kSteps = (1u << 24) - 1;
  const std::uint32_t step = static_cast<std::uint32_t>(m_engine() >> 8);
  const float t = static_cast<float>(step) / static_cast<float>(kSteps);
  return min + (max - min) * t;
}

int MersenneRandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // Width computed in 64 bits: max - min can exceed the int range, though never 32 bits.
  const auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Below(width)));
}

std::uint32_t MersenneRandomSource::Below(std::uint32_t width) {
  // Lemire's multiply-and-reject: the high word of word * width is uniform in [0, width) once the
  // products whose low word falls in the first (2^32 mod width) values are drawn again.
  std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(m_engine())} * width;
  auto low = static_cast<std::uint32_t>(product);
  if (low < width) {
    const std::uint32_t threshold = (0u - width) % width;
    while (low < threshold) {
      product = std::uint64_t{static_cast<std::uint32_t>(m_engine())} * width;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

namespace {

MersenneRandomSource& DefaultSource() {
  static MersenneRandomSource source([] {
    std::uint32_t entropy = 0;
    try {
      std::random_device device;
      entropy = device();
    } catch (const std::exception&) {
      // No entropy source on this platform: the clock alone seeds the generator.
    }
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(entropy ^ static_cast<std::uint64_t>(ticks));
  }());
  return source;
}

// A repeatable run (--seed) starts the process-wide source again from its seed.
const bool kSeeded =
    platform::RegisterSeeding([](std::uint32_t seed) { DefaultSource().Seed(seed); });

}  // namespace

RandomSource& RandomSource::Default() {
  return DefaultSource();
}

}  // namespace VantoraTools::Core::Extensions
