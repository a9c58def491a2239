// Unseeded randomness for the extension helpers.
#include "toolkit/core/extensions/random_source.h"

#include <chrono>
#include <exception>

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
  // Width computed in 64 bits: max - min can exceed the int range.
  const std::int64_t width = static_cast<std::int64_t>(max) - min;
  std::uniform_int_distribution<std::int64_t> pick(0, width - 1);
  return static_cast<int>(min + pick(m_engine));
}

RandomSource& RandomSource::Default() {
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

}  // namespace VantoraTools::Core::Extensions
