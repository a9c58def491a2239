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

  // The process-wide source, seeded from the clock and the system's entropy at first use, or
  // from the run's seed (platform::SeedRun). Lives for the whole run; main thread only.
  static RandomSource& Default();
};

// A RandomSource over a Mersenne twister with a fixed seed: the same seed gives the same
// values, with every compiler and standard library, which is what tests and seeded runs want.
class MersenneRandomSource final : public RandomSource {
 public:
  explicit MersenneRandomSource(std::uint32_t seed) : m_engine(seed) {}

  float Range(float min, float max) override;
  int Range(int min, int max) override;
  // Starts the sequence again from `seed`, as a source made with it would.
  void Seed(std::uint32_t seed) { m_engine.seed(seed); }

 private:
  // Uniform in [0, width), width > 0.
  std::uint32_t Below(std::uint32_t width);

  std::mt19937 m_engine;
};

}  // namespace VantoraTools::Core::Extensions
