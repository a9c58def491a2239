// One whole level of the shipped game simulated headless at 60 frames per second: the main scene
// with the built-in player, from the title press to the level's end, with every system of the
// game running (crowd, formation, gates, blocks, camera, display, input, tweens, routines,
// triggers), once per level of the shipped level sequence (assets/levels/LevelSequence.json).
// Only the frames are timed, not the loading of the scene. After the runs it prints, per level,
// the milliseconds per simulated level, the frames simulated per second and the ratio to real
// time at 60 frames per second, then the slowest level with its ratio (the goal is 2,000x).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/bench_main.h"
#include "bench/support/silent_haptics.h"
#include "game/autoplay/autoplay.h"
#include "game/support/crowd_random.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/services/haptics.h"
#include "toolkit/core/extensions/random_source.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Figures {
  std::string levelId;
  double seconds = 0;      // wall time of one level's frames
  int64_t frames = 0;      // frames of one level
  double gameSeconds = 0;  // game time of the level's play
  int headCount = 0;
  bool won = false;
};
std::map<int, Figures>& Results() {
  static std::map<int, Figures> results;
  return results;
}

// The main scene on a scratch data folder with the player set to play one level index.
class PlayedLevel {
 public:
  explicit PlayedLevel(int pIndex)
      : dataDir_(bench::ScratchFolder("level_simulation")), random_(11u) {
    CrowdRandom::SetSource(&random_);
    engine_ = std::make_unique<platform::Engine>(
        platform::EngineConfig{dataDir_, std::filesystem::path(THRONG_SOURCE_DIR) / "assets"});
    engine_->SetHaptics(std::make_unique<bench::SilentHaptics>());
    platform::RegisterContentScenes(*engine_);
    platform::RunStartupSteps(*engine_);
    player_ = std::make_unique<Autoplay>(*engine_, AutoplayMode::Best, pIndex, pIndex);
    loaded_ = engine_->scenes().LoadScene("Main") != nullptr;
  }
  ~PlayedLevel() {
    player_.reset();
    engine_.reset();
    CrowdRandom::SetSource(nullptr);
    std::filesystem::remove_all(dataDir_);
  }

  bool loaded() const { return loaded_; }
  // Frames until the player has seen the level end; the number of frames.
  int64_t Play() {
    int64_t frames = 0;
    while (!player_->Finished() && frames < static_cast<int64_t>(300.0f / kFrame)) {
      player_->BeforeFrame(kFrame);
      engine_->Step(kFrame);
      ++frames;
    }
    return frames;
  }
  const Autoplay& player() const { return *player_; }

 private:
  std::filesystem::path dataDir_;
  VantoraTools::Core::Extensions::MersenneRandomSource random_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<Autoplay> player_;
  bool loaded_ = false;
};

void BM_LevelSimulation(benchmark::State& pState) {
  const int index = static_cast<int>(pState.range(0));
  platform::Log::SetEcho(false);
  Figures figures;
  double total = 0;
  int64_t frames = 0, runs = 0;
  for (auto _ : pState) {
    pState.PauseTiming();
    auto level = std::make_unique<PlayedLevel>(index);
    if (!level->loaded()) {
      pState.SkipWithError("the main scene did not load");
      return;
    }
    pState.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int64_t played = level->Play();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pState.SetIterationTime(seconds);
    pState.PauseTiming();
    if (!level->player().Finished() || level->player().results().size() != 1) {
      pState.SkipWithError(("the level did not end: " + level->player().failure()).c_str());
      return;
    }
    const AutoplayResult& result = level->player().results()[0];
    figures = {result.levelId, 0, played, result.seconds, result.headCount, result.won};
    total += seconds;
    frames += played;
    ++runs;
    level.reset();
    pState.ResumeTiming();
  }
  figures.seconds = total / static_cast<double>(runs);
  figures.frames = frames / runs;
  Results()[index] = figures;
  pState.counters["frames"] = static_cast<double>(figures.frames);
  pState.counters["game_s"] = figures.gameSeconds;
  pState.counters["fps"] = static_cast<double>(frames) / total;
}

// One run per level index of the shipped sequence.
void EveryShippedLevel(benchmark::internal::Benchmark* pBenchmark) {
  const auto file = std::filesystem::path(THRONG_SOURCE_DIR) / "assets/levels/LevelSequence.json";
  const platform::Json sequence = platform::ReadJsonFile(file);
  const auto count = static_cast<int>(sequence.at("fields").at("m_levelsData").size());
  for (int index = 0; index < count; ++index) pBenchmark->Arg(index);
}

BENCHMARK(BM_LevelSimulation)
    ->Apply(EveryShippedLevel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

// Simulated time over the wall time it took.
double RealTimeRatio(const Figures& pFigures) {
  return static_cast<double>(pFigures.frames) * kFrame / pFigures.seconds;
}

const bench::AfterRuns kFigures([] {
  const Figures* slowest = nullptr;
  int slowestIndex = 0;
  for (const auto& [index, f] : Results()) {
    std::printf(
        "level %d (%s), %.1f s of game time at 60 frames per second (%s, head count %d): "
        "%.1f ms per level, %.0f frames simulated per second, %.0fx real time\n",
        index, f.levelId.c_str(), f.gameSeconds, f.won ? "won" : "lost", f.headCount,
        f.seconds * 1e3, static_cast<double>(f.frames) / f.seconds, RealTimeRatio(f));
    if (!slowest || RealTimeRatio(f) < RealTimeRatio(*slowest)) {
      slowest = &f;
      slowestIndex = index;
    }
  }
  if (slowest)
    std::printf("slowest level: %d (%s), %.0fx real time at 60 frames per second\n", slowestIndex,
                slowest->levelId.c_str(), RealTimeRatio(*slowest));
});

}  // namespace
