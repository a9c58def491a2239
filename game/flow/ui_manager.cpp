// The heads-up display: screens per game state, level counter, progress gauge, black fade and red
// flash.
#include "game/flow/ui_manager.h"

#include <algorithm>
#include <cmath>

#include "game/flow/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/tween/tween_runner.h"

namespace {

// Shows or hides a whole screen object. An empty handle is passed over, so callers need no checks
// of their own.
void Show(const platform::Handle<platform::SceneObject>& pScreen, bool pShown) {
  if (platform::SceneObject* screen = pScreen.get()) screen->SetActive(pShown);
}

// Switches the image's scene object, not just the image, so children of the overlay go with it.
void ShowImage(const platform::Handle<platform::Image>& pImage, bool pShown) {
  if (platform::Image* image = pImage.get()) image->gameObject().SetActive(pShown);
}

void SetAlpha(const platform::Handle<platform::Image>& pImage, float pAlpha) {
  if (platform::Image* image = pImage.get()) image->color.a = pAlpha;
}

}  // namespace

// ---- Creation and the game's events -------------------------------------------------------------

void UIManager::Awake() {
  InitSingleton();
  UpdateProgressionJauge(0.0f);
  // The overlays are idle until asked for; one authored as shown would cover the game for good.
  ShowBlack(false);
  ShowRed(false);
}

void UIManager::InitSingleton() {
  _instance.Register(*this);
}

// Connects the five handlers and keeps the connections in _gameEvents. Without a game manager
// nothing is connected and the screens change only by direct calls.
void UIManager::Start() {
  GameManager* game = GameManager::instance();
  if (!game) return;
  _gameEvents.push_back(game->onTitle.Connect(this, &UIManager::Title));
  _gameEvents.push_back(game->onPlay.Connect(this, &UIManager::Play));
  _gameEvents.push_back(game->onGameover.Connect(this, &UIManager::Gameover));
  _gameEvents.push_back(game->onLevelComplete.Connect(this, &UIManager::LevelComplete));
  _gameEvents.push_back(game->onReset.Connect(this, &UIManager::Reset));
  // A game manager that started first has already entered the title state without us.
  if (game->state == GameState::Title) Title();
}

void UIManager::OnDestroy() {
  _instance.Unregister(*this);
}

void UIManager::Title() {
  // A level-complete screen still waiting to appear belongs to the level that was left.
  if (_levelCompleteRoutine) StopCoroutine(_levelCompleteRoutine);
  // Cleared so that a later Title or LevelComplete doesn't try to stop this routine again.
  _levelCompleteRoutine = {};
  Show(titleScreen, true);
  // The in-game screen is already up under the title, which is why Play only has to hide the
  // title.
  Show(inGameScreen, true);
  Show(levelCompleteScreen, false);
  Show(gameoverScreen, false);
}

void UIManager::Play() {
  Show(titleScreen, false);
}

void UIManager::Gameover() {
  Show(gameoverScreen, true);
  Show(inGameScreen, false);
}

void UIManager::LevelComplete() {
  Show(inGameScreen, false);
  // Keeps a single routine pending: a repeated completion starts the wait of 1.5 s again.
  if (_levelCompleteRoutine) StopCoroutine(_levelCompleteRoutine);
  _levelCompleteRoutine = StartCoroutine(ShowLevelCompleteLater());
}

platform::Routine UIManager::ShowLevelCompleteLater() {
  // Real time, so the wait doesn't stretch or stop with the game's time scale.
  co_await platform::WaitForSecondsRealtime{1.5f};
  Show(levelCompleteScreen, true);
  // The routine is about to end, so it drops its own handle; the handle is set only while the
  // screen is still waited for.
  _levelCompleteRoutine = {};
}

void UIManager::Reset() {
  UpdateProgressionJauge(0.0f);
}

// ---- Counter and gauge --------------------------------------------------------------------------

void UIManager::SetLevel(int pLevel) {
  // Stored apart from the label so that the reading works without one. For pLevel 7 the label
  // shows "7" and the gauge's end "8".
  _currentLevelText = std::to_string(pLevel);
  if (platform::Text* label = currentLevelLabel.get()) label->text = _currentLevelText;
  if (platform::Text* next = nextLevelText.get()) next->text = std::to_string(pLevel + 1);
}

void UIManager::UpdateProgressionJauge(float pFillAmount) {
  // NaN is tested first because std::clamp would hand it back unchanged: both of its comparisons
  // are false. Otherwise -0.2 becomes 0 and 1.3 becomes 1.
  _fillAmount = std::isnan(pFillAmount) ? 0.0f : std::clamp(pFillAmount, 0.0f, 1.0f);
  if (platform::Image* gauge = progressionJaugeFill.get()) gauge->SetFillAmount(_fillAmount);
}

// ---- Overlays -----------------------------------------------------------------------------------

void UIManager::SetBlackOpacity(float pOpacity) {
  // The field is the value the fade tween reads back, and its address is the tween's key, so it
  // has to follow every change of the image's alpha.
  _blackScreenOpacity = pOpacity;
  SetAlpha(blackScreen, pOpacity);
}

void UIManager::ShowBlack(bool pShown) {
  _blackScreenShown = pShown;
  ShowImage(blackScreen, pShown);
}

void UIManager::SetRedOpacity(float pOpacity) {
  _redScreenOpacity = pOpacity;
  SetAlpha(redScreen, pOpacity);
}

void UIManager::ShowRed(bool pShown) {
  _redScreenShown = pShown;
  ShowImage(redScreen, pShown);
}

// Starts a cover, or joins the one in progress. _blackCovering is true only from here until
// OnBlack, so a call during the pause or the uncover starts a new cover from opacity 0.
void UIManager::FadeBlackScreen(std::function<void()> pCallback) {
  if (_blackCovering) {
    if (pCallback) _blackCallbacks.push_back(std::move(pCallback));
    return;
  }
  platform::TweenRunner& tweens = platform::engine().tweens();
  // An uncover still running gives way to the new cover.
  tweens.Kill(platform::TweenKey(&_blackScreenOpacity));
  _blackCovering = true;
  _blackCallbacks.clear();
  if (pCallback) _blackCallbacks.push_back(std::move(pCallback));
  // Set before the image is shown; otherwise the opacity left by an interrupted uncover could
  // appear at the start.
  SetBlackOpacity(0.0f);
  ShowBlack(true);
  tweens
      .To(
          platform::TweenTarget(&_blackScreenOpacity, this), [this] { return _blackScreenOpacity; },
          [this](float pOpacity) { SetBlackOpacity(pOpacity); }, 1.0f, 0.25f)
      .SetEase(platform::Ease::Linear)
      .OnComplete([this] { OnBlack(); });
}

void UIManager::OnBlack() {
  // Cleared before the callbacks run, so that one of them calling FadeBlackScreen starts a new
  // cover instead of joining the finished one.
  _blackCovering = false;
  std::vector<std::function<void()>> callbacks;
  // The callbacks are moved to a local list because one that asks for a new fade clears and
  // refills _blackCallbacks, which would break a loop running over it.
  callbacks.swap(_blackCallbacks);
  for (const auto& callback : callbacks) callback();
  // A callback that asked for a fade of its own has the screen now.
  if (_blackCovering) return;
  // The uncover starts only after every callback has returned. The delay holds full black for
  // another 0.25 s, and the image is hidden once its opacity is back at 0.
  platform::engine()
      .tweens()
      .To(
          platform::TweenTarget(&_blackScreenOpacity, this), [this] { return _blackScreenOpacity; },
          [this](float pOpacity) { SetBlackOpacity(pOpacity); }, 0.0f, 0.25f)
      .SetEase(platform::Ease::Linear)
      .SetDelay(0.25f)
      .OnComplete([this] { ShowBlack(false); });
}

void UIManager::FlashRedScreen() {
  platform::TweenRunner& tweens = platform::engine().tweens();
  // A flash during a flash replaces it and begins again from clear, so two tweens never write the
  // same opacity.
  tweens.Kill(platform::TweenKey(&_redScreenOpacity));
  SetRedOpacity(0.0f);
  ShowRed(true);
  // Two yoyo loops make one rise and one fall: 0.5 at 0.2 s, back to 0 at 0.4 s. Completion comes
  // after both, so the image is hidden when it is already clear.
  tweens
      .To(
          platform::TweenTarget(&_redScreenOpacity, this), [this] { return _redScreenOpacity; },
          [this](float pOpacity) { SetRedOpacity(pOpacity); }, 0.5f, 0.2f)
      .SetEase(platform::Ease::Linear)
      .SetLoops(2, platform::LoopType::Yoyo)
      .OnComplete([this] { ShowRed(false); });
}

THRONG_REFLECT(UIManager, "UIManager", platform::Behaviour) {
  using U = UIManager;
  // The strings are the names the authored data uses, so a C++ member can be renamed freely as
  // long as its string stays. currentLevelLabel is such a case.
  type.Field("titleScreen", &U::titleScreen)
      .Field("inGameScreen", &U::inGameScreen)
      .Field("gameoverScreen", &U::gameoverScreen)
      .Field("levelCompleteScreen", &U::levelCompleteScreen)
      .Field("blackScreen", &U::blackScreen)
      .Field("redScreen", &U::redScreen)
      .Field("progressionJaugeFill", &U::progressionJaugeFill)
      .Field("currentLevelText", &U::currentLevelLabel)
      .Field("nextLevelText", &U::nextLevelText);
  // Registers these three methods under their names, so they can be reached through reflection as
  // well as from C++.
  type.Method("SetLevel", &U::SetLevel, {"pLevel"});
  type.Method("UpdateProgressionJauge", &U::UpdateProgressionJauge, {"pFillAmount"});
  type.Method("FlashRedScreen", &U::FlashRedScreen);
}
