// One whole level of the shipped game simulated headless at 60 frames per second: the main scene
// with the built-in player, from the title press to the level's end, with every system of the
// game running (crowd, formation, gates, blocks, camera, display, input, tweens, routines,
// triggers). Index 5 (Level_06) lasts about 30 s of game time; index 13 (the finale) is the
// longest level and ends with the largest crowd. Only the frames are timed, not the loading of
// the scene. After the runs it prints, per level, the milliseconds per simulated level and the
// frames simulated per second.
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

BENCHMARK(BM_LevelSimulation)
    ->Arg(5)
    ->Arg(13)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

const bench::AfterRuns kFigures([] {
  for (const auto& [index, f] : Results())
    std::printf(
        "level %d (%s), %.1f s of game time at 60 frames per second (%s, head count %d): "
        "%.1f ms per level, %.0f frames simulated per second\n",
        index, f.levelId.c_str(), f.gameSeconds, f.won ? "won" : "lost", f.headCount,
        f.seconds * 1e3, static_cast<double>(f.frames) / f.seconds);
});

}  // namespace
