// The level report's work: the built-in player over all fourteen shipped levels, once in best and
// once in worst mode, at 60 frames per second with the main scene loaded for each mode (what
// `throng --headless --report` does before it writes its pages). Prints the seconds for the whole
// report (goal: under 5 s on one core) and the levels won in each mode.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/bench_main.h"
#include "bench/support/silent_haptics.h"
#include "game/autoplay/autoplay.h"
#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/services/haptics.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevels = 14;

// Plays every shipped level in `mode` on a fresh engine; the number of levels won, or -1.
int PlayAll(AutoplayMode mode) {
  const std::filesystem::path data = bench::ScratchFolder("level_report");
  int won = -1;
  {
    platform::Engine engine(
        platform::EngineConfig{data, std::filesystem::path(THRONG_SOURCE_DIR) / "assets"});
    engine.SetHaptics(std::make_unique<bench::SilentHaptics>());
    platform::RegisterContentScenes(engine);
    platform::RunStartupSteps(engine);
    Autoplay player(engine, mode, 0, kLevels - 1);
    if (engine.scenes().LoadScene("Main")) {
      for (int64_t frame = 0; !player.Finished() && frame < 20 * 60 * 60; ++frame) {
        player.BeforeFrame(kFrame);
        engine.Step(kFrame);
      }
      if (player.Finished() && player.ExitStatus() == 0 &&
          player.results().size() == static_cast<size_t>(kLevels)) {
        won = 0;
        for (const AutoplayResult& r : player.results()) won += r.won ? 1 : 0;
      }
    }
    engine.Shutdown();
  }
  std::filesystem::remove_all(data);
  return won;
}

void BM_LevelReport(benchmark::State& state) {
  platform::Log::SetEcho(false);
  int bestWon = 0, worstWon = 0;
  for (auto _ : state) {
    bestWon = PlayAll(AutoplayMode::Best);
    worstWon = PlayAll(AutoplayMode::Worst);
    if (bestWon < 0 || worstWon < 0) {
      state.SkipWithError("a mode did not play every level to its end");
      return;
    }
  }
  state.counters["best_won"] = bestWon;
  state.counters["worst_won"] = worstWon;
}
BENCHMARK(BM_LevelReport)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
