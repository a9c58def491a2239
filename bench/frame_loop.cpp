// The frame loop's own cost: a frame of many behaviours with an empty per-frame call, and a frame
// with many routines waiting.
#include <benchmark/benchmark.h>

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace {

struct Empty : platform::Behaviour {
  // The body is empty so that the time measured is the engine's cost of reaching it.
  void Update() override {}
};

struct Sleeper : platform::Behaviour {
  void Start() override { StartCoroutine(Wait()); }
  // At 0.016 s a frame this wait spans 62.5 million frames, so the routine stays suspended while
  // frames are timed.
  platform::Routine Wait() { co_await platform::WaitForSeconds{1e6f}; }
};

void BM_FrameOfEmptyBehaviours(benchmark::State& state) {
  platform::Log::SetEcho(false);
  platform::Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i) engine.CreateObject("o")->AddComponent<Empty>();
  // Run once untimed, to keep first-frame work out of the figures.
  engine.Step(0.016f);
  for (auto _ : state) engine.Step(0.016f);
  state.counters["behaviours"] = static_cast<double>(state.range(0));
}
// The time is per whole frame: 100 us would mean 10 ns per behaviour.
BENCHMARK(BM_FrameOfEmptyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfWaitingRoutines(benchmark::State& state) {
  platform::Log::SetEcho(false);
  platform::Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i) engine.CreateObject("o")->AddComponent<Sleeper>();
  engine.Step(0.016f);
  for (auto _ : state) engine.Step(0.016f);
  // Each object's Start begins one routine, so the object count serves as the routine count.
  state.counters["routines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameOfWaitingRoutines)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
