// Where the particles of an effect are at a moment of its run. Nothing is stepped or stored: each
// particle's birth time and random draws follow from the effect's seed and its index, so the same
// run time always gives the same particles (a screenshot after N frames is reproducible, and a
// skipped frame loses nothing).
//
// Emission: `burst` particles at the start of the run (and of every later cycle of a looping
// effect), then `emissionRate` per second while the effect emits. Each leaves the emitter inside a
// cone of `spread` degrees around its up axis at `startSpeed`, falls with `gravity` and lives
// `startLifetime` seconds. Looks: "Confetti" flutters down spinning, "Ring" grows where it was born
// and fades (sound waves), "Puff" swells and fades, anything else ("Spark", ...) flies and shrinks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/color.h"

namespace platform {

class ParticleSystem;

enum class ParticleLook { Spark, Confetti, Ring, Puff };

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::quat rotation{1, 0, 0, 0};
  float size = 0;  // edge length in world units
  Color color;     // alpha already faded for the particle's age
  float age = 0;   // 0 at birth, 1 at the end of its life
};

// The authored settings and run state the simulation reads (copied from a ParticleSystem, or
// filled in by tests).
struct ParticleRun {
  ParticleLook look = ParticleLook::Spark;
  float runTime = -1;    // seconds since Play; negative: nothing alive
  float emittedFor = 0;  // seconds of emission so far in this run
  uint32_t seed = 1;
  float duration = 1;
  bool looping = false;
  float startLifetime = 1;
  float startSpeed = 3;
  float startSize = 0.2f;
  Color startColor;
  bool randomColors = false;
  float emissionRate = 20;
  int burst = 0;
  float gravity = 0;
  float spread = 30;

  static ParticleRun From(const ParticleSystem& system);
};

class ParticleSimulation {
 public:
  // Most particles one effect shows at once; the oldest beyond it are not drawn.
  static constexpr int kMaxParticles = 4000;

  static ParticleLook LookOf(const std::string& look);
  // Appends the particles alive at run.runTime, emitted from `emitter` (the effect's world matrix;
  // its up axis is the cone's axis). Appends nothing when the run is not playing.
  static void Simulate(const ParticleRun& run, const glm::mat4& emitter,
                       std::vector<Particle>& out);
};

}  // namespace platform
