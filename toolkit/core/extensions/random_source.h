// Where the extension helpers get unseeded randomness. Helpers that need it take a
// RandomSource& as their last argument, defaulting to RandomSource::Default(), so tests and
// callers that want repeatable results pass their own.
#pragma once

#include <cstdint>
#include <random>

namespace VantoraTools::Core::Extensions {

class RandomSource {
 public:
  virtual ~RandomSource() = default;

  // A float in [min, max], both ends included.
  virtual float Range(float min, float max) = 0;
  // An integer in [min, max), the upper end excluded; min when max <= min.
  virtual int Range(int min, int max) = 0;

  // The process-wide source, seeded from the clock and the system's entropy at first use.
  // Lives for the whole run; main thread only.
  static RandomSource& Default();
};

// A RandomSource over a Mersenne twister with a fixed seed: the same seed gives the same
// values, which is what tests want.
class MersenneRandomSource final : public RandomSource {
 public:
  explicit MersenneRandomSource(std::uint32_t seed) : m_engine(seed) {}

  float Range(float min, float max) override;
  int Range(int min, int max) override;

 private:
  std::mt19937 m_engine;
};

}  // namespace VantoraTools::Core::Extensions
