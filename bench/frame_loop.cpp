// The frame loop's own cost: a frame of many behaviours with an empty per-frame call, a frame
// with many routines waiting, and one frame in which many behaviours are made and destroyed
// again. After the runs it prints how the cost of that frame grows from 1,000 to 10,000
// behaviours (an exponent of 1 is linear).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>

#include "bench/support/bench_main.h"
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
  state.counters["routines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameOfWaitingRoutines)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A behaviour with every per-frame step and a routine, as game objects have.
struct Busy : platform::Behaviour {
  int steps = 0;
  void Start() override { StartCoroutine(Wait()); }
  void Update() override { ++steps; }
  void LateUpdate() override { ++steps; }
  platform::Routine Wait() { co_await platform::WaitForSeconds{1.0f}; }
};

std::map<int64_t, double>& CreateDestroySeconds() {
  static std::map<int64_t, double> seconds;
  return seconds;
}

// Made on their own objects under one parent during a frame, started, and all destroyed before
// the frame ends; the frame and the next one are timed.
void BM_CreateAndDestroyInOneFrame(benchmark::State& state) {
  platform::Log::SetEcho(false);
  platform::Engine engine;
  platform::SceneObject* parent = engine.CreateObject("parent");
  std::vector<platform::SceneObject*> made;
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    made.clear();
    for (int64_t i = 0; i < state.range(0); ++i) {
      platform::SceneObject* o = engine.CreateObject("o");
      o->transform().SetParent(&parent->transform(), false);
      o->AddComponent<Busy>();
      made.push_back(o);
    }
    for (platform::SceneObject* o : made) engine.Destroy(o);
    engine.Step(0.016f);
    engine.Step(0.016f);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  CreateDestroySeconds()[state.range(0)] = total / static_cast<double>(runs);
  state.counters["behaviours"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CreateAndDestroyInOneFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

const bench::AfterRuns kFigures([] {
  const auto& seconds = CreateDestroySeconds();
  if (!seconds.count(1000) || !seconds.count(10000)) return;
  const double small = seconds.at(1000), large = seconds.at(10000);
  std::printf(
      "making and destroying behaviours in one frame: %.2f ms for 1,000, %.2f ms for 10,000; "
      "ratio %.1f, growth exponent %.2f (1 is linear)\n",
      small * 1e3, large * 1e3, large / small, std::log(large / small) / std::log(10.0));
});

}  // namespace
