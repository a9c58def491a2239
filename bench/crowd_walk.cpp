// One frame (Engine::Step of 0.02 s) of a crowd of 1,000, 10,000 and 100,000 followers walking in
// play: the followers walking to their slots and turning, the leader's contacts, the members' jump
// routines and animation controllers, and the rest of the frame. Built from the shipped crowd
// and character templates on a level whose finish line is out of reach (the crowd's cap raised
// for the largest). After the runs it prints the time per frame and per follower of each size,
// how long creating the crowd took, and the exponent of the frame's growth with the crowd's size
// from the smallest to the largest (1 for a cost in proportion to it).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/bench_main.h"
#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/presentation/custom_camera.h"
#include "game/support/crowd_random.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"
#include "platform/presentation/camera.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/level_sequence_by_loop.h"
#include "toolkit/level_manager/prefab_level_data.h"

namespace {

namespace Prefabs = VantoraTools::LevelManager::Levels::Prefabs;
namespace Sequences = VantoraTools::LevelManager::Levels::LevelSequences;

const std::filesystem::path kAssets = std::filesystem::path(THRONG_SOURCE_DIR) / "assets";

// The main scene's pieces around a crowd that walks on an empty, endless level.
class WalkingCrowd {
 public:
  explicit WalkingCrowd(int pFollowers)
      : size_(pFollowers), dataDir_(bench::ScratchFolder("crowd_walk")), random_(7u) {
    engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{dataDir_, kAssets});
    CrowdRandom::SetSource(&random_);
    platform::AssetDatabase& assets = platform::AssetDatabase::ForFolder(kAssets);

    level_ = platform::Template::FromJson(
        platform::ParseJson(R"({"name": "Endless", "components": [{"type": "CustomLevel"}],
            "children": [{"name": "LevelEnd", "position": [0, 0, 1000000],
                          "components": [{"type": "LevelEnd"}]}]})",
                            "levels/Endless.json"),
        "levels/Endless.json", assets);
    data_ = std::make_unique<Prefabs::PrefabLevelData>();
    data_->m_levelRef = platform::TemplateRef<Prefabs::PrefabLevel>(level_.get());
    sequence_ = std::make_unique<Sequences::LevelSequenceByLoop>();
    sequence_->m_levelsData = {data_.get()};

    platform::SceneObject* managers = engine_->CreateObject("LevelManager");
    managers->SetActive(false);
    managers->AddComponent<VantoraTools::LevelManager::LevelManager>()->m_levelSequence =
        sequence_.get();
    managers->SetActive(true);
    engine_->CreateObject("UI")->AddComponent<UIManager>();
    platform::SceneObject* rig = engine_->CreateObject("CameraRig");
    platform::SceneObject* cam = engine_->CreateObject("Main Camera");
    cam->transform().SetParent(&rig->transform(), false);
    rig->SetActive(false);
    rig->AddComponent<CustomCamera>()->mainCam = cam->AddComponent<platform::Camera>();
    rig->SetActive(true);

    const auto& crowd =
        dynamic_cast<const platform::Template&>(assets.Load("templates/crowd/Crowd"));
    crowd_ = platform::Instantiate(crowd)->GetComponent<PlayerController>();
    crowd_->maxFollowers = std::max(crowd_->maxFollowers, pFollowers);
    game_ = engine_->CreateObject("GameManager")->AddComponent<GameManager>();
    engine_->Step(0.02f);

    const auto start = std::chrono::steady_clock::now();
    crowd_->AddPlayerCharacter(pFollowers, true);
    addSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game_->Play();
    // Into the steady walk: the followers have left the root for their slots.
    for (int i = 0; i < 50; ++i) engine_->Step(0.02f);
  }
  ~WalkingCrowd() {
    engine_.reset();
    CrowdRandom::SetSource(nullptr);
    std::filesystem::remove_all(dataDir_);
  }

  void Frame() { engine_->Step(0.02f); }
  // The followers asked for.
  int size() const { return size_; }
  int followers() const { return crowd_->followerCount(); }
  bool walking() const { return game_->state == GameState::InGame; }
  // How long AddPlayerCharacter took to create the followers and form the crowd.
  double addSeconds() const { return addSeconds_; }

 private:
  int size_;
  std::filesystem::path dataDir_;
  VantoraTools::Core::Extensions::MersenneRandomSource random_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::Template> level_;
  std::unique_ptr<Prefabs::PrefabLevelData> data_;
  std::unique_ptr<Sequences::LevelSequenceByLoop> sequence_;
  PlayerController* crowd_ = nullptr;
  GameManager* game_ = nullptr;
  double addSeconds_ = 0;
};

struct Figures {
  double frame = 0;  // seconds per frame
  double add = 0;    // seconds to add the whole crowd at once
};
std::map<int, Figures>& Results() {
  static std::map<int, Figures> results;
  return results;
}

// The crowd of the last size asked for, kept between calls: the benchmark library calls a case
// more than once, and building 100,000 followers takes seconds. Let go after the runs.
std::unique_ptr<WalkingCrowd>& KeptScene() {
  static std::unique_ptr<WalkingCrowd> scene;
  return scene;
}
WalkingCrowd& SceneOf(int pFollowers) {
  std::unique_ptr<WalkingCrowd>& scene = KeptScene();
  if (!scene || scene->size() != pFollowers) {
    scene.reset();
    scene = std::make_unique<WalkingCrowd>(pFollowers);
  }
  return *scene;
}

void BM_CrowdWalkFrame(benchmark::State& pState) {
  const int count = static_cast<int>(pState.range(0));
  platform::Log::SetEcho(false);
  WalkingCrowd& scene = SceneOf(count);
  if (scene.followers() != count || !scene.walking()) {
    pState.SkipWithError("the crowd did not come together");
    return;
  }
  double total = 0;
  int64_t frames = 0;
  for (auto _ : pState) {
    const auto start = std::chrono::steady_clock::now();
    scene.Frame();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  if (!scene.walking()) pState.SkipWithError("the crowd stopped walking");
  Results()[count] = {total / static_cast<double>(frames), scene.addSeconds()};
  pState.counters["followers"] = count;
  pState.counters["us_per_follower"] =
      1e6 * total / static_cast<double>(frames) / static_cast<double>(count);
}

BENCHMARK(BM_CrowdWalkFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

const bench::AfterRuns kFigures([] {
  KeptScene().reset();
  for (const auto& [count, figures] : Results())
    std::printf(
        "crowd walking, %6d followers: %.3f ms per frame (%.4f us per follower); adding them all "
        "at once took %.1f ms\n",
        count, figures.frame * 1e3, figures.frame * 1e6 / count, figures.add * 1e3);
  if (Results().size() >= 2) {
    const auto& [smallCount, small] = *Results().begin();
    const auto& [largeCount, large] = *Results().rbegin();
    std::printf("crowd walking: the frame grows as n^%.2f from %d to %d followers\n",
                std::log(large.frame / small.frame) /
                    std::log(static_cast<double>(largeCount) / smallCount),
                smallCount, largeCount);
  }
});

}  // namespace
