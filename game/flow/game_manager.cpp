#include "game/flow/game_manager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "game/crowd/player_controller.h"
#include "game/flow/ui_manager.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/stored_settings.h"
#include "toolkit/level_manager/level_manager.h"
#include "game/presentation/game_sounds.h"

namespace {
// A debug jump passes any integer on; past the 32-bit limits it wraps as 32-bit arithmetic does
// instead of overflowing.
int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The stored progress the game can play: a level index from 0 to one below the largest integer
// (so that the one-based level number stays an integer too) and a counter from 1. A value outside
// is repaired to the nearest one with a warning naming the key; nothing is written until the
// next level completion stores the progress again.
int32_t StoredProgress(const platform::StoredSettings& pSettings, const char* pKey,
                       int32_t pDefault, int32_t pLowest, int32_t pHighest) {
  if (!pSettings.HasKey(pKey)) return pDefault;
  const int32_t stored = pSettings.GetInt(pKey, pDefault);
  const int32_t repaired = std::clamp(stored, pLowest, pHighest);
  if (repaired != stored)
    platform::Log::Warning("GameManager: stored \"" + std::string(pKey) + "\" " +
                           std::to_string(stored) + " is out of range; using " +
                           std::to_string(repaired));
  return repaired;
}

constexpr int32_t kHighestLevelIndex = std::numeric_limits<int32_t>::max() - 1;
constexpr int32_t kHighestEventLevel = std::numeric_limits<int32_t>::max();
}  // namespace

int32_t GameManager::level() const {
  return Add(_level, 1);
}

void GameManager::InitSingleton() {
  _instance.Register(*this);
}

void GameManager::Awake() {
  InitSingleton();
  platform::Engine& engine = platform::engine();
  engine.targetFrameRate = 60;
  // A tester build (--tester, ?tester=1) is a debug game whatever the scene authored.
  if (engine.config().tester) debug = true;
  if (debug) engine.scenes().LoadSceneAsync("Debug", platform::LoadSceneMode::Additive);
  platform::StoredSettings& settings = engine.settings();
  _level = StoredProgress(settings, LEVEL, 0, 0, kHighestLevelIndex);
  _eventLevel = StoredProgress(settings, EVENT_LEVEL, 1, 1, kHighestEventLevel);
}

// A second manager, whose object waits for its destruction, loads nothing.
void GameManager::Start() {
  if (_instance.Is(*this)) Title();
}

void GameManager::OnDestroy() {
  // A second manager that destroys itself leaves the first one registered.
  _instance.Unregister(*this);
}

void GameManager::Title() {
  state = GameState::Title;
  onTitle.Invoke();
  _levelEvent = VantoraTools::OrlumManager::Analytics::GetLevel(_level, "");
  LoadLevel();
  if (UIManager* ui = UIManager::instance())
    ui->SetLevel(_eventLevel);
  else
    platform::Log::Warning("GameManager: no UIManager shows the level counter");
}

void GameManager::LoadLevel() {
  using VantoraTools::LevelManager::LevelManager;
  _loadedLevel.Reset();
  LevelManager* manager = LevelManager::Instance();
  if (!manager) {
    platform::Log::Error("GameManager: the scene holds no LevelManager; level index " +
                         std::to_string(_level) + " is not loaded");
    return;
  }
  try {
    manager->LoadLevel(_level, nullptr, nullptr, nullptr, true);
  } catch (const std::exception& failure) {
    platform::Log::Error("GameManager: level index " + std::to_string(_level) +
                         " could not be loaded: " + failure.what());
    return;
  }
  VantoraTools::LevelManager::Levels::Level* root = manager->ActiveLevel();
  _loadedLevel = dynamic_cast<CustomLevel*>(root);
  if (!_loadedLevel)
    platform::Log::Error(root ? "GameManager: the root of level index " + std::to_string(_level) +
                                    " is not a CustomLevel"
                              : "GameManager: level index " + std::to_string(_level) +
                                    " did not become active");
}

void GameManager::Play() {
  state = GameState::InGame;
  GameSounds::StartMusic(VantoraTools::AudioManager::Music::Music_1);
  onPlay.Invoke();
  if (!debug && _levelEvent) _levelEvent->ProgressionStart();
}

void GameManager::Gameover() {
  state = GameState::Gameover;
  GameSounds::Play(VantoraTools::AudioManager::SFX::Lose);
  onGameover.Invoke();
  if (!debug && _levelEvent) _levelEvent->ProgressionFailed();
}

void GameManager::LevelComplete() {
  state = GameState::LevelComplete;
  // The index, the counter and what the listeners keep for the win (its reward) go out in one
  // write: a program stopped in between must not keep one without the others.
  platform::StoredSettings& settings = platform::engine().settings();
  const platform::StoredSettings::Batch progress(settings);
  GameSounds::Play(VantoraTools::AudioManager::SFX::Win);
  onLevelComplete.Invoke();
  if (!debug && _levelEvent) _levelEvent->ProgressionComplete();
  // At the 32-bit limits the index and the counter stay where they are (the last level replays)
  // rather than wrap to values the game cannot load.
  if (_level < kHighestLevelIndex) _level = Add(_level, 1);
  if (_eventLevel < kHighestEventLevel) _eventLevel = Add(_eventLevel, 1);
  settings.SetInt(LEVEL, _level);
  settings.SetInt(EVENT_LEVEL, _eventLevel);
}

void GameManager::Reset() {
  platform::Handle<GameManager> self(this);
  auto whenBlack = [self] {
    if (!self) return;
    self->onReset.Invoke();
    self->Title();
  };
  if (UIManager* ui = UIManager::instance()) {
    ui->FadeBlackScreen(whenBlack);
  } else {
    platform::Log::Warning("GameManager: no UIManager fades the screen; resetting at once");
    whenBlack();
  }
}

void GameManager::ChangeLevelDebug(int32_t pLevel) {
  _level = Add(pLevel, -1);
  Reset();
}

void GameManager::Vibrate(platform::HapticPattern pHapticType) {
  platform::engine().haptics().Play(pHapticType);
}

std::string_view GameStateName(GameState pState) {
  static const platform::EnumInfo* const kNames =
      platform::TypeRegistry::Global().EnumOf<GameState>();
  const std::string_view name = kNames->NameOf(static_cast<int64_t>(pState));
  return name.empty() ? "Unknown" : name;
}

THRONG_REFLECT_ENUM(GameState, "GameState", "Title", "InGame", "Gameover", "LevelComplete");

THRONG_REFLECT(GameManager, "GameManager", platform::Behaviour) {
  // A scene that plays levels needs a crowd to finish them.
  type.info().builtCheck = [](platform::Object& pBuilt) -> std::string {
    const platform::Scene* scene = static_cast<GameManager&>(pBuilt).gameObject().scene();
    if (!scene) return {};
    for (const platform::SceneObject* root : scene->GetRootGameObjects())
      if (root->GetComponentInChildren<PlayerController>(true)) return {};
    return "the scene has no crowd (a PlayerController), so no level it plays could end";
  };
  type.Field("state", &GameManager::state).NotSerialised();
  type.Field("debug", &GameManager::debug);
  type.Field("_level", &GameManager::_level).Private().NotSerialised();
  type.Field("_eventLevel", &GameManager::_eventLevel).Private().NotSerialised();
  type.Method("Title", &GameManager::Title);
  type.Method("Play", &GameManager::Play);
  type.Method("Gameover", &GameManager::Gameover);
  type.Method("LevelComplete", &GameManager::LevelComplete);
  type.Method("Reset", &GameManager::Reset);
  type.Method("ChangeLevelDebug", &GameManager::ChangeLevelDebug, {"pLevel"});
}
