// One TweenRunner::Update over 1,000 running tweens (floats, positions, rotations and colours on
// transforms and components, with eases and endless loops), and the same with shakes. Prints the
// time per update and per tween, and the heap allocations per update (expected: none).
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

namespace {

// Fills an engine with endless tweens or shakes, warms it up with one update, then times further
// updates while this counter watches the heap. The operator new replacements at the end raise it,
// and RunUpdates compares its value before and after the timed loop. It is a plain integer, so the
// count relies on allocations coming from one thread.
uint64_t g_allocations = 0;

struct Values : platform::Behaviour {
  float value = 0;
  platform::Color color = platform::Color::black();
};

constexpr platform::Ease kEases[] = {platform::Ease::OutQuad, platform::Ease::InOutSine,
                                     platform::Ease::OutBack, platform::Ease::OutBounce};

// The index picks the kind of tween, its ease and its loop type together: i = 5 gives a local move
// with InOutSine, Yoyo and 0.505 s. The modulus 4 must match the length of kEases.
void Populate(platform::Engine& engine, int count, bool shakes) {
  platform::TweenRunner& tweens = engine.tweens();
  tweens.Reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    platform::SceneObject* o = engine.CreateObject("o");
    platform::Transform& t = o->transform();
    // Spreads the durations, 0.5 s to 1.499 s for 1,000 tweens, so that the loops do not all wrap
    // in the same update.
    const float duration = 0.5f + 0.001f * static_cast<float>(i);
    platform::Tween* tween = nullptr;
    if (shakes) {
      tween = &platform::DOShakeRotation(t, duration, glm::vec3(5.0f), 20, 90, true);
    } else {
      switch (i % 4) {
        case 0: {
          // The lambdas keep this raw pointer, so the component must live as long as its tween
          // runs.
          auto* v = o->AddComponent<Values>();
          tween = &tweens.To(
              v, [v] { return v->value; }, [v](float x) { v->value = x; }, 1.0f, duration);
          break;
        }
        case 1:
          tween = &platform::DOLocalMove(t, {1, 2, 3}, duration);
          break;
        case 2:
          tween = &platform::DOLocalRotate(t, {0, 170, 0}, duration);
          break;
        default: {
          auto* v = o->AddComponent<Values>();
          tween = &tweens.To(
              v, [v] { return v->color; }, [v](const platform::Color& c) { v->color = c; },
              platform::Color::white(), duration);
          break;
        }
      }
    }
    // Without endless loops even the longest tween would end after about 94 updates of 0.016 s,
    // leaving nothing to time.
    tween->SetLoops(-1, i % 2 ? platform::LoopType::Yoyo : platform::LoopType::Restart)
        .SetEase(kEases[i % 4]);
  }
}

void RunUpdates(benchmark::State& state, bool shakes) {
  platform::Log::SetEcho(false);
  platform::Engine engine;
  const int count = static_cast<int>(state.range(0));
  Populate(engine, count, shakes);
  platform::TweenRunner& tweens = engine.tweens();
  tweens.Update(0.016f, 0.016f);  // start them all
  // Read after the setup and the first update, so their allocations stay out of the result.
  const uint64_t before = g_allocations;
  int64_t updates = 0;
  for (auto _ : state) {
    tweens.Update(0.016f, 0.016f);
    ++updates;
  }
  // Taken before the counters are filled in, because inserting into that map can itself allocate.
  const double allocations = static_cast<double>(g_allocations - before);
  state.counters["tweens"] = count;
  // Inverting the rate gives time / (tweens * updates): 0.1 s for 2,000 updates of 1,000 tweens is
  // 50 ns.
  state.counters["time_per_tween"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(updates),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_update"] = allocations / static_cast<double>(updates);
  // Tests the total, not the average, so a single allocation in the whole loop fails the run.
  if (allocations > 0) state.SkipWithError("steady updates allocated");
}

void BM_TweenUpdate(benchmark::State& state) {
  RunUpdates(state, false);
}
void BM_ShakeUpdate(benchmark::State& state) {
  RunUpdates(state, true);
}

BENCHMARK(BM_TweenUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShakeUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counts every allocation of this program. Out of line, so that the compiler does not pair an
// inlined malloc with the free below.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  // malloc(0) may return null, which would be mistaken for exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  // The scalar form does the counting, so an array allocation counts once.
  return operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
