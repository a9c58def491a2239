// Drawing the crowd scene (backends/showcase/crowd_scene.h) offscreen with Mesa's software
// renderer: one whole frame (engine step, scene walk, instance upload, draw, glFinish) with 100
// and 1,000 followers, at a phone-like 540x960. Prints the draw calls, instances and triangles of
// a frame as counters: the crowd is drawn instanced, so its draw calls do not grow with it.
#include <benchmark/benchmark.h>

#include "bench/support/bench_main.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/base/log.h"
#include "backends/showcase/crowd_scene.h"
#include "backends/render/gles.h"
#include "backends/render/offscreen_context.h"
#include "backends/render/scene_renderer.h"
#include "platform/engine/engine.h"
#include "platform/display/screen.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

void BM_RenderCrowdFrame(benchmark::State& state) {
  platform::Log::SetEcho(false);
  std::string error;
  auto context = platform::OffscreenContext::Create(kWidth, kHeight, error);
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::filesystem::path data = bench::ScratchFolder("render_crowd");
  platform::Engine engine(
      platform::EngineConfig{data, std::filesystem::path(THRONG_SOURCE_DIR) / "assets"});
  engine.screen().SetResolution(kWidth, kHeight);
  platform::RegisterCrowdScenes(engine);
  const std::string scene = "crowd-" + std::to_string(state.range(0));
  if (!engine.scenes().LoadScene(scene)) {
    state.SkipWithError(("cannot load " + scene).c_str());
    return;
  }
  {
    platform::SceneRenderer renderer;
    if (!renderer.Initialize(engine.config().assetsDir, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    platform::RenderStats stats;
    for (int i = 0; i < 10; ++i) {
      engine.Step(1.0f / 60);
      stats = renderer.Render(engine, kWidth, kHeight);
    }
    glFinish();
    for (auto _ : state) {
      engine.Step(1.0f / 60);
      stats = renderer.Render(engine, kWidth, kHeight);
      glFinish();
    }
    state.counters["followers"] = static_cast<double>(state.range(0));
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["triangles"] = stats.triangles;
    static std::set<int64_t> printed;  // the function runs more than once per argument
    if (printed.insert(state.range(0)).second)
      std::printf(
          "[render] crowd of %d followers: %d draw calls per frame (%d characters, %d instances)\n",
          static_cast<int>(state.range(0)), stats.drawCalls, stats.characters, stats.meshInstances);
  }
  engine.Shutdown();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_RenderCrowdFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
