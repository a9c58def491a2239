// UIManager: the game's screen overlay. For now it holds only what the game manager calls: the
// level counter and the black screen that covers the level change on reset; the title, in-game,
// game-over and level-complete screens and the progress gauge are still to come.
//
// Single instance through the game's own access (instance(), registered when created, cleared
// when destroyed).
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

class UIManager : public platform::Behaviour {
 public:
  static UIManager* instance() { return _instance.get(); }

  // The level counter shows `pLevel` in decimal.
  void SetLevel(int pLevel);
  // Covers the screen (opacity 0 to 1 over 0.25 s of game time), runs `pCallback` while it is
  // fully black, and uncovers it (1 to 0 over 0.25 s after a 0.25 s pause): 0.75 s in all.
  void FadeBlackScreen(std::function<void()> pCallback = nullptr);

  // What the overlay shows.
  const std::string& currentLevelText() const { return _currentLevelText; }
  float blackScreenOpacity() const { return _blackScreenOpacity; }
  bool blackScreenShown() const { return _blackScreenShown; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void InitSingleton();

  static inline platform::Handle<UIManager> _instance;
  std::string _currentLevelText;
  float _blackScreenOpacity = 0.0f;
  bool _blackScreenShown = false;
};
