/*
 * Holds the overlay's state as plain values for others to read, and keeps one registered instance.
 * Awake registers it and OnDestroy releases it. A fade is two tweens, the second started from the
 * completion of the first.
 */
#include "game/ui_manager.h"

#include "platform/reflection/type_registry.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_runner.h"

void UIManager::Awake() {
  InitSingleton();
}

void UIManager::InitSingleton() {
  // The first instance stays; a later one destroys its whole object, not just this component.
  if (_instance && _instance.get() != this)
    platform::engine().Destroy(&gameObject());
  else
    _instance = this;
}

void UIManager::OnDestroy() {
  // A destroyed duplicate must not clear the registration of the first.
  if (_instance.get() == this) _instance.Reset();
}

void UIManager::SetLevel(int pLevel) {
  _currentLevelText = std::to_string(pLevel);
}

void UIManager::FadeBlackScreen(std::function<void()> pCallback) {
  platform::TweenRunner& tweens = platform::engine().tweens();
  // A fade already running keeps going, so its callback is not lost.
  _blackScreenOpacity = 0.0f;
  _blackScreenShown = true;
  auto get = [this] { return _blackScreenOpacity; };
  auto set = [this](float opacity) { _blackScreenOpacity = opacity; };
  tweens.To(this, get, set, 1.0f, 0.25f)
      .SetEase(platform::Ease::Linear)
      .OnComplete([this, get, set, callback = std::move(pCallback)] {
        // Runs before the uncovering tween is created, so its work is done behind black.
        if (callback) callback();
        platform::engine()
            .tweens()
            .To(this, get, set, 0.0f, 0.25f)
            .SetEase(platform::Ease::Linear)
            .SetDelay(0.25f)
            .OnComplete([this] { _blackScreenShown = false; });
      });
}

THRONG_REFLECT(UIManager, "UIManager", platform::Behaviour) {
  type.Method("SetLevel", &UIManager::SetLevel, {"pLevel"});
}
