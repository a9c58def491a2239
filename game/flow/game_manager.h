// GameManager: the flow of the game. It holds the one game state that every gameplay component
// reads, the index of the level to play (stored across restarts as "Level") and the level counter
// shown to the player ("EventLevel"), loads the level of the index through the level manager,
// reports level start, failure and completion to level analytics, and announces every change of
// state through five events. It also plays the haptic feedback of the gameplay.
//
// Exactly one per main scene, reached through instance() (the game's own single-instance access:
// registered when created, a second one destroys its object, cleared when destroyed). Event
// listeners stay for the whole run.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/support/single_instance.h"
#include "game/track/custom_level.h"
#include "monetisation/analytics/analytics.h"
#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/services/haptics.h"

namespace platform {
template <class>
struct Reflector;
}

enum class GameState : int32_t { Title = 0, InGame = 1, Gameover = 2, LevelComplete = 3 };
// The state's name as registered with the enumeration ("Title", "InGame", ...), for reports and
// hashes.
std::string_view GameStateName(GameState pState);

class GameManager : public platform::Behaviour {
 public:
  // A parameterless notification; handlers run in the order they were added.
  using GameEvent = platform::Event<>;

  static GameManager* instance() { return _instance.get(); }

  // The one-based level number (_level + 1).
  int32_t level() const;
  // The zero-based index of the level to play (_level).
  int32_t levelIndex() const { return _level; }
  // The root of the active level; null before the first Title or when the level has another root.
  CustomLevel* loadedLevel() const { return _loadedLevel.get(); }
  // The one-based count of levels reached, shown by the display.
  int32_t eventLevel() const { return _eventLevel; }
  // The analytics object of the current level (never null once Title ran).
  VantoraTools::OrlumManager::Analytics::LevelEvent* levelEvent() const { return _levelEvent; }

  // --- Flow ---
  // Title state: raises onTitle, fetches the level's analytics object, loads the level of the
  // index (unloading the previous one) and shows the level counter.
  void Title();
  void Play();           // InGame; progression start (unless debug)
  void Gameover();       // progression failure (unless debug); nothing is stored
  void LevelComplete();  // progression complete (unless debug); index and counter advance, stored
  // Fades to black; while black, raises onReset and enters Title.
  void Reset();
  // Jumps to the one-based level `pLevel` (any integer) after the fade; the counter stays.
  void ChangeLevelDebug(int32_t pLevel);

  // One haptic pattern through the engine's haptics.
  void Vibrate(platform::HapticPattern pHapticType);

  GameState state = GameState::Title;
  // Tester build: loads the "Debug" scene on top and sends no progression events. Set at
  // creation when the engine runs a tester build.
  bool debug = false;

  GameEvent onTitle;
  GameEvent onPlay;
  GameEvent onGameover;
  GameEvent onLevelComplete;
  GameEvent onReset;

  static constexpr const char* LEVEL = "Level";
  static constexpr const char* EVENT_LEVEL = "EventLevel";

 protected:
  // Registration, frame rate, the debug scene and the stored progress.
  void Awake() override;
  // The first Title.
  void Start() override;
  void OnDestroy() override;

 private:
  template <class>
  friend struct ::platform::Reflector;
  void InitSingleton();
  void LoadLevel();

  static inline SingleInstance<GameManager> _instance;
  int32_t _level = 0;
  platform::Handle<CustomLevel> _loadedLevel;
  VantoraTools::OrlumManager::Analytics::LevelEvent* _levelEvent = nullptr;
  int32_t _eventLevel = 1;
};
