// Particles as a pure function of the run: the same moment gives the same particles, bursts and
// streams emit what they should, and effects that are not playing show nothing.
#include "backends/render/particle_simulation.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

ParticleRun MakeRun(float time, float emitted, int burst, float rate) {
  ParticleRun run;
  run.runTime = time;
  run.emittedFor = emitted;
  run.burst = burst;
  run.emissionRate = rate;
  run.startLifetime = 1;
  run.duration = 1;
  return run;
}

std::vector<Particle> Simulate(const ParticleRun& run, const glm::mat4& at = glm::mat4(1.0f)) {
  std::vector<Particle> out;
  ParticleSimulation::Simulate(run, at, out);
  return out;
}

TEST(ParticleSimulation, HowManyAreAlive) {
  struct Case {
    const char* what;
    ParticleRun run;
    size_t alive;
  };
  const Case cases[] = {
      {"not playing", MakeRun(-1, 0, 10, 10), 0},
      {"a burst at the start", MakeRun(0, 0, 30, 0), 30},
      {"a burst half way through its life", MakeRun(0.5f, 0.5f, 30, 0), 30},
      {"a burst after its life", MakeRun(1.5f, 1, 30, 0), 0},
      // Births at 0, 0.1 ... 0.5 while emitting for 0.5 s.
      {"a stream", MakeRun(0.5f, 0.5f, 0, 10), 6},
      // Emitted for 1 s (births 0 ... 1.0), seen at 1.45 s with a 1 s life: births 0.5 ... 1.0.
      {"a stream after it stopped", MakeRun(1.45f, 1, 0, 10), 6},
      {"no life, nothing",
       [] {
         ParticleRun r = MakeRun(0.1f, 0.1f, 5, 10);
         r.startLifetime = 0;
         return r;
       }(),
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(Simulate(c.run).size(), c.alive) << c.what;
}

TEST(ParticleSimulation, LoopingEffectsBurstEveryCycle) {
  ParticleRun run = MakeRun(2.2f, 2.2f, 8, 0);
  run.looping = true;
  run.startLifetime = 0.5f;
  EXPECT_EQ(Simulate(run).size(), 8u);  // only the third cycle's burst is alive
  run.startLifetime = 1.5f;
  EXPECT_EQ(Simulate(run).size(), 16u);  // the second and the third
}

TEST(ParticleSimulation, TheSameMomentGivesTheSameParticles) {
  ParticleRun run = MakeRun(0.7f, 0.7f, 20, 30);
  run.randomColors = true;
  run.look = ParticleLook::Confetti;
  const std::vector<Particle> a = Simulate(run), b = Simulate(run);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].color, b[i].color);
  }
  run.seed = 2;  // another Play scatters differently
  const std::vector<Particle> c = Simulate(run);
  ASSERT_EQ(c.size(), a.size());
  EXPECT_NE(c[0].position, a[0].position);
}

TEST(ParticleSimulation, ParticlesLeaveWithinTheConeAroundTheEmittersUp) {
  ParticleRun run = MakeRun(0.3f, 0, 200, 0);
  run.spread = 10;
  run.startSpeed = 5;
  // The emitter lies on its side: up is +x.
  const glm::mat4 emitter =
      glm::rotate(glm::translate(glm::mat4(1.0f), {0, 2, 0}), glm::radians(-90.0f), {0, 0, 1});
  for (const Particle& p : Simulate(run, emitter)) {
    const glm::vec3 d = glm::normalize(p.position - glm::vec3(0, 2, 0));
    EXPECT_GT(d.x, std::cos(glm::radians(10.5f)));
  }
}

TEST(ParticleSimulation, GravityPullsDownAndAgeFades) {
  ParticleRun run = MakeRun(0.9f, 0, 50, 0);
  run.spread = 0;
  run.startSpeed = 1;
  run.gravity = 10;
  for (const Particle& p : Simulate(run)) {
    EXPECT_LT(p.position.y, 0.0f);  // 0.9 m up, 4 m down
    EXPECT_NEAR(p.age, 0.9f, 1e-5f);
    EXPECT_LT(p.color.a, 0.5f);
  }
}

TEST(ParticleSimulation, RingsGrowWhereTheyAreBorn) {
  ParticleRun run = MakeRun(0.5f, 0, 1, 0);
  run.look = ParticleLook::Ring;
  run.startSize = 1;
  run.startSpeed = 4;
  const std::vector<Particle> rings = Simulate(run);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_NEAR(rings[0].size, 3.0f, 1e-4f);
  EXPECT_NEAR(rings[0].position.x, 0.0f, 1e-5f);
}

TEST(ParticleSimulation, AFloodIsCapped) {
  ParticleRun run = MakeRun(5, 5, ParticleSimulation::kMaxParticles * 2, 100000);
  run.startLifetime = 10;
  EXPECT_EQ(Simulate(run).size(), static_cast<size_t>(ParticleSimulation::kMaxParticles));
}

TEST(ParticleSimulation, LooksByName) {
  EXPECT_EQ(ParticleSimulation::LookOf("Confetti"), ParticleLook::Confetti);
  EXPECT_EQ(ParticleSimulation::LookOf("Ring"), ParticleLook::Ring);
  EXPECT_EQ(ParticleSimulation::LookOf("Puff"), ParticleLook::Puff);
  EXPECT_EQ(ParticleSimulation::LookOf("Spark"), ParticleLook::Spark);
  EXPECT_EQ(ParticleSimulation::LookOf("anything else"), ParticleLook::Spark);
}

}  // namespace
}  // namespace platform
