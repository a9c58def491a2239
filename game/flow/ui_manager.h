// UIManager: the game's screen overlay. It switches the title, in-game, game-over and
// level-complete screens as the game state changes, shows the level counter and the progress
// gauge, and owns two full-screen overlays: the black screen that covers the level change on reset
// and a red screen for a hurt flash. The screens are plain scene objects shown and hidden; the
// toolkit's menus are not used.
//
// Every authored reference may be absent (a display built in code for tests): the manager then
// keeps what it would show in its own readings. Single instance through the game's own access
// (instance(), registered when created, cleared when destroyed).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/support/single_instance.h"
#include "platform/base/event.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class UIManager : public platform::Behaviour {
 public:
  static UIManager* instance() { return _instance.get(); }

  // ---- Authored ----
  platform::Handle<platform::SceneObject> titleScreen;          // shown in Title
  platform::Handle<platform::SceneObject> inGameScreen;         // Title and InGame: counter, gauge
  platform::Handle<platform::SceneObject> gameoverScreen;       // with a continue control
  platform::Handle<platform::SceneObject> levelCompleteScreen;  // with a continue control
  platform::Handle<platform::Image> blackScreen;                // full-screen, hidden when idle
  platform::Handle<platform::Image> redScreen;                  // full-screen, hidden when idle
  platform::Handle<platform::Image> progressionJaugeFill;       // filled to the progress
  // The level counter's label, authored as "currentLevelText" (the C++ name differs because
  // currentLevelText() reads the text it shows).
  platform::Handle<platform::Text> currentLevelLabel;
  // The number at the gauge's end: the level that follows (may be absent).
  platform::Handle<platform::Text> nextLevelText;

  // The level counter shows `pLevel` in decimal, the gauge's end the number after it.
  void SetLevel(int pLevel);
  // The gauge's fill amount, clamped to [0, 1] (NaN reads as 0).
  void UpdateProgressionJauge(float pFillAmount);
  // Covers the screen (opacity 0 to 1 over 0.25 s of game time), runs `pCallback` while it is
  // fully black, and uncovers it (1 to 0 over 0.25 s after a 0.25 s pause): 0.75 s in all. A call
  // while the screen is still being covered joins that cover: its callback runs at the same black
  // moment, after the earlier ones, and the screen is not flashed back to clear.
  void FadeBlackScreen(std::function<void()> pCallback = nullptr);
  // The red screen rises to half opacity over 0.2 s and falls back (0.4 s in all), then hides.
  void FlashRedScreen();

  // ---- Handlers of the game manager's events ----
  void Title();          // title and in-game shown, game over and level complete hidden
  void Play();           // title hidden
  void Gameover();       // game over shown, in-game hidden
  void LevelComplete();  // in-game hidden; level complete shown 1.5 s later (real time)
  void Reset();          // the gauge empties

  // ---- What the overlay shows ----
  const std::string& currentLevelText() const { return _currentLevelText; }
  float fillAmount() const { return _fillAmount; }
  float blackScreenOpacity() const { return _blackScreenOpacity; }
  bool blackScreenShown() const { return _blackScreenShown; }
  float redScreenOpacity() const { return _redScreenOpacity; }
  bool redScreenShown() const { return _redScreenShown; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;
  void InitSingleton();
  void SetBlackOpacity(float pOpacity);
  void ShowBlack(bool pShown);
  void SetRedOpacity(float pOpacity);
  void ShowRed(bool pShown);
  // The cover tween completed: the callbacks run, then the uncover starts.
  void OnBlack();
  platform::Routine ShowLevelCompleteLater();

  static inline SingleInstance<UIManager> _instance;
  std::string _currentLevelText;
  float _fillAmount = 0.0f;
  float _blackScreenOpacity = 0.0f;
  bool _blackScreenShown = false;
  float _redScreenOpacity = 0.0f;
  bool _redScreenShown = false;
  // While the black screen is being covered: the callbacks to run when it is black.
  bool _blackCovering = false;
  std::vector<std::function<void()>> _blackCallbacks;
  platform::RoutineHandle _levelCompleteRoutine;
  // The game manager's five events; left when the display goes, whichever of the two goes first.
  std::vector<platform::ScopedConnection> _gameEvents;
};
