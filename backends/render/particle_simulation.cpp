/*
 * Computes an effect's visible particles directly from its run time, with no state carried between
 * calls. `Simulate` turns the emitter matrix into an origin and unit axes, works out which burst
 * and stream particles can still be alive, and hands each index and birth time to `Place`. `Place`
 * derives direction, speed, colour and spin from hashed draws, applies the motion of the look and
 * appends the result. Changing an index or a draw's channel number therefore changes how existing
 * effects appear.
 */
#include "backends/render/particle_simulation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/presentation/particle_system.h"

namespace platform {

namespace {

// Frame times like 0.02 are not exact in binary; births this close to the end count as made.
constexpr float kSlack = 1e-4f;

// A well-mixed 32-bit hash of (seed, particle, channel), as a float in [0, 1).
float Random(uint32_t seed, uint32_t particle, uint32_t channel) {
  // Unsigned arithmetic wraps, so the mixing is well defined for any input. Keeping the top 24
  // bits lets the float hold the value exactly, so the result never rounds up to 1.
  uint32_t x = seed * 0x9E3779B1u ^ (particle + 0x7F4A7C15u) * 0x85EBCA6Bu ^ channel * 0xC2B2AE35u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

// Maps a hue in [0, 1) to a colour: 0 gives (1, 0.15, 0.15), a red, and 1/3 gives a green of the
// same strength.
Color BrightHue(float h) {
  const float r = glm::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
  const float g = glm::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
  const float b = glm::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
  // Saturation 0.85, value 1.
  return {0.15f + 0.85f * r, 0.15f + 0.85f * g, 0.15f + 0.85f * b, 1};
}

struct Emitter {
  glm::vec3 origin;
  glm::mat3 axes;  // unit columns
  glm::quat rotation;
};

// Appends particle `id` as it looks at `run.runTime`, or nothing if it is unborn, expired or too
// faint to see. The numbers passed to `Random` are channels: draws that should be independent need
// different ones.
void Place(const ParticleRun& run, const Emitter& e, uint32_t id, float birth,
           std::vector<Particle>& out) {
  const float age = run.runTime - birth;
  const float life = run.startLifetime;
  if (age < -kSlack || age >= life || life <= 0) return;
  // Births let through by the slack count as age 0.
  const float a = std::max(age, 0.0f);
  const float u = a / life;
  const uint32_t s = run.seed;

  const float halfAngle = glm::radians(glm::clamp(run.spread, 0.0f, 180.0f));
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
  // instead of crowding them at its axis. A spread of 30 gives cosines from about 0.866 to 1; 180
  // covers the whole sphere.
  const float cosPhi = 1.0f - Random(s, id, 1) * (1.0f - std::cos(halfAngle));
  const float sinPhi = std::sqrt(std::max(0.0f, 1.0f - cosPhi * cosPhi));
  const float azimuth = glm::two_pi<float>() * Random(s, id, 2);
  const glm::vec3 local(sinPhi * std::cos(azimuth), cosPhi, sinPhi * std::sin(azimuth));
  const glm::vec3 dir = e.axes * local;
  // Varies the speed by a fifth either way: 3 gives 2.4 up to 3.6.
  const float speed = run.startSpeed * (0.8f + 0.4f * Random(s, id, 3));
  const glm::vec3 down(0, -1, 0);

  Particle p;
  p.age = u;
  p.color = run.randomColors ? BrightHue(Random(s, id, 4)) : run.startColor;
  // `BrightHue` returns alpha 1, so the authored alpha is put back for random colours too.
  p.color.a = run.startColor.a;
  // The small z offset keeps three draws of exactly 0.5 from giving a zero vector, which cannot be
  // normalized.
  const glm::vec3 spinAxis = glm::normalize(
      glm::vec3(Random(s, id, 5) - 0.5f, Random(s, id, 6) - 0.5f, Random(s, id, 7) - 0.5f) +
      glm::vec3(0, 0, 0.01f));
  switch (run.look) {
    case ParticleLook::Confetti: {
      // Air drag slows the throw; the paper then drifts down and flutters sideways.
      const float k = 2.0f;
      // The integral of a speed decaying as exp(-k * a). It approaches 1 / k = 0.5, so a throw at
      // speed 3 covers less than 1.5 units.
      const float throwDistance = (1.0f - std::exp(-k * a)) / k;
      // A steady sinking speed, not an acceleration: gravity 0 or below still gives 0.6 units per
      // second.
      const float fall = std::max(run.gravity, 0.0f) * 0.25f + 0.6f;
      const float flutter = 0.25f * std::sin(5.0f * a + 6.28f * Random(s, id, 8));
      p.position = e.origin + dir * speed * throwDistance + down * fall * a +
                   glm::vec3(flutter, 0, flutter * 0.5f);
      p.rotation = glm::angleAxis((4.0f + 6.0f * Random(s, id, 9)) * a + 6.28f * Random(s, id, 10),
                                  spinAxis);
      p.size = run.startSize;
      // Opaque until the last fifth of its life: at u = 0.9 half the alpha is left.
      p.color.a *= glm::clamp((1.0f - u) / 0.2f, 0.0f, 1.0f);
      break;
    }
    case ParticleLook::Ring:
      // Rings ignore the cone and rise slowly along the emitter's up axis; `startSpeed` sets how
      // fast they grow.
      p.position = e.origin + e.axes[1] * (0.2f * a);
      p.rotation = e.rotation;
      p.size = run.startSize + run.startSpeed * a;
      p.color.a *= 1.0f - u;
      break;
    case ParticleLook::Puff:
      p.position = e.origin + dir * speed * a * 0.5f + down * (0.5f * run.gravity * a * a);
      p.rotation = glm::angleAxis(6.28f * Random(s, id, 10), spinAxis);
      // Swells to 2.5 times the starting size by the end of its life.
      p.size = run.startSize * (1.0f + 1.5f * u);
      p.color.a *= 0.8f * (1.0f - u);
      break;
    case ParticleLook::Spark:
      p.position = e.origin + dir * speed * a + down * (0.5f * run.gravity * a * a);
      p.rotation = glm::angleAxis(3.0f * a + 6.28f * Random(s, id, 10), spinAxis);
      // Shrinks to 30% of the starting size and fades over the last 30% of its life.
      p.size = run.startSize * (1.0f - 0.7f * u);
      p.color.a *= glm::clamp((1.0f - u) / 0.3f, 0.0f, 1.0f);
      break;
  }
  if (p.size > 0 && p.color.a > 0.002f) out.push_back(p);
}

}  // namespace

ParticleRun ParticleRun::From(const ParticleSystem& system) {
  ParticleRun run;
  run.look = ParticleSimulation::LookOf(system.look);
  run.runTime = system.runTime();
  run.emittedFor = system.emittedFor();
  run.seed = system.seed();
  run.duration = system.duration;
  run.looping = system.looping;
  run.startLifetime = system.startLifetime;
  run.startSpeed = system.startSpeed;
  run.startSize = system.startSize;
  run.startColor = system.startColor;
  run.randomColors = system.randomColors;
  run.emissionRate = system.emissionRate;
  run.burst = system.burst;
  run.gravity = system.gravity;
  run.spread = system.spread;
  return run;
}

// Matching is exact and case-sensitive; an unknown name falls back to Spark.
ParticleLook ParticleSimulation::LookOf(const std::string& look) {
  if (look == "Confetti") return ParticleLook::Confetti;
  if (look == "Ring" || look == "SoundWave" || look == "Wave") return ParticleLook::Ring;
  if (look == "Puff" || look == "Smoke") return ParticleLook::Puff;
  return ParticleLook::Spark;
}

void ParticleSimulation::Simulate(const ParticleRun& run, const glm::mat4& emitter,
                                  std::vector<Particle>& out) {
  // The negated comparisons also reject NaN, which would pass plain `< 0` and `<= 0` tests.
  if (!(run.runTime >= 0) || !std::isfinite(run.runTime) || !(run.startLifetime > 0)) return;
  Emitter e;
  e.origin = glm::vec3(emitter[3]);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(emitter[i]);
    const float length = glm::length(axis);
    // Dividing out the length keeps the emitter's scale from affecting speeds and gives quat_cast
    // the unit axes it expects. An axis scaled to nothing takes the matching world axis instead of
    // dividing by zero.
    e.axes[i] = length > 1e-6f ? axis / length : glm::vec3(i == 0, i == 1, i == 2);
  }
  e.rotation = glm::quat_cast(e.axes);
  const size_t start = out.size();
  const float emitted = std::max(0.0f, std::isfinite(run.emittedFor) ? run.emittedFor : 0.0f);

  // Bursts: at the start of the run and, when looping, of every later cycle.
  if (run.burst > 0) {
    const int burst = std::min(run.burst, kMaxParticles);
    // The last cycle begun while emitting: 2 seconds emitted at duration 1 gives bursts 0, 1 and
    // 2.
    const int cycles =
        run.looping && run.duration > 0 ? static_cast<int>(emitted / run.duration + kSlack) : 0;
    // Skips cycles whose particles have expired. Run time 10, lifetime 1 and duration 2 give 4.5,
    // cut to 4; `Place` then drops cycle 4, born at 8, and keeps cycle 5.
    const int firstCycle =
        run.looping && run.duration > 0
            ? std::max(0, static_cast<int>((run.runTime - run.startLifetime) / run.duration))
            : 0;
    // Burst ids start at 0x40000000 and stream ids are masked below it, so the two kinds do not
    // share random draws.
    for (int c = firstCycle; c <= cycles; ++c)
      for (int i = 0; i < burst; ++i)
        Place(run, e, 0x40000000u + static_cast<uint32_t>(c * burst + i),
              static_cast<float>(c) * run.duration, out);
  }

  // The stream: particle k is born at k / rate while the effect emits.
  if (run.emissionRate > 0 && std::isfinite(run.emissionRate)) {
    const double rate = run.emissionRate;
    // The slack counts a birth whose product lands just under a whole number. Once emission stops,
    // `last` stays put while `first` keeps rising, so the loop runs dry as the final particles
    // expire.
    const double last = std::floor(static_cast<double>(emitted) * rate + kSlack);
    double first = std::ceil((static_cast<double>(run.runTime) - run.startLifetime) * rate);
    // Bounds the loop to the newest 4000 births, however high the rate.
    first = std::max({first, 0.0, last - kMaxParticles + 1});
    for (double k = first; k <= last; k += 1)
      Place(run, e, static_cast<uint32_t>(static_cast<uint64_t>(k) & 0x3FFFFFFFu),
            static_cast<float>(k / rate), out);
  }

  // Trims only what this call added, leaving particles already in `out` alone. The cut is taken
  // from the front, where bursts come before the stream: 4500 added loses the first 500.
  if (out.size() - start > static_cast<size_t>(kMaxParticles))
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(start), out.end() - kMaxParticles);
}

}  // namespace platform
