// One physics step with 1,000 and 10,000 colliders laid out like a level: trigger boxes (gates and
// blocks) across a 14-unit-wide track and spheres (characters) walking along it, wrapping at its
// end so that contacts keep beginning and ending. The track's length grows with the count, so each
// collider has a similar number of neighbours at both sizes. Prints, per step, the colliders, the
// pairs that reached the exact shape test, the overlapping pairs, the new contacts and the heap
// allocations made (0 in steady state).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/engine/engine.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Out of line, so that the compiler does not pair an inlined malloc with the free below.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::SceneObject;
using platform::SphereCollider;

constexpr float kTrackWidth = 14.0f;
constexpr float kWalkPerStep = 0.1f;

struct Level {
  std::vector<SceneObject*> walkers;
  float length = 0;
};

Level Build(Engine& engine, int count) {
  std::mt19937 random(42u);
  Level level;
  level.length = static_cast<float>(count) * 0.4f;
  std::uniform_real_distribution<float> x(-kTrackWidth / 2, kTrackWidth / 2), z(0, level.length);
  for (int i = 0; i < count; ++i) {
    SceneObject* o = engine.CreateObject("c");
    o->transform().SetPosition({x(random), 0.5f, z(random)});
    if (i % 10 == 0) {
      // A block or gate: a trigger box a few units wide.
      auto* box = o->AddComponent<BoxCollider>();
      box->size = {2.5f, 2.0f, 0.5f};
      box->isTrigger = true;
      o->layer = 8 + i % 3;
    } else {
      o->AddComponent<SphereCollider>()->radius = 0.3f;
      level.walkers.push_back(o);
    }
  }
  return level;
}

void Walk(Level& level) {
  for (SceneObject* o : level.walkers) {
    glm::vec3 p = o->transform().localPosition();
    p.z += kWalkPerStep;
    if (p.z > level.length) p.z -= level.length;
    o->transform().SetLocalPosition(p);
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  platform::Log::SetEcho(false);
  Engine engine;
  Level level = Build(engine, static_cast<int>(state.range(0)));
  platform::PhysicsWorld& world = engine.physics();
  // Warm up until the buffers have reached their working sizes.
  for (int i = 0; i < 200; ++i) {
    Walk(level);
    world.Step();
  }
  long allocations = 0;
  size_t boxTests = 0, overlapping = 0, entered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Walk(level);
    const long before = g_allocations.load();
    state.ResumeTiming();
    world.Step();
    state.PauseTiming();
    allocations += g_allocations.load() - before;
    boxTests += world.lastStep().boxTests;
    overlapping += world.lastStep().overlapping;
    entered += world.lastStep().entered;
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["colliders"] = static_cast<double>(world.lastStep().colliders);
  state.counters["shape_tests"] = static_cast<double>(boxTests) / steps;
  state.counters["overlapping"] = static_cast<double>(overlapping) / steps;
  state.counters["entered"] = static_cast<double>(entered) / steps;
  state.counters["allocations"] = static_cast<double>(allocations) / steps;
  std::printf(
      "physics step, %lld colliders: %.0f shape tests, %.0f overlapping, %.1f new, "
      "%.2f allocations per step\n",
      static_cast<long long>(state.range(0)), static_cast<double>(boxTests) / steps,
      static_cast<double>(overlapping) / steps, static_cast<double>(entered) / steps,
      static_cast<double>(allocations) / steps);
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
