// The built-in player: level flow (start, play, end screen, next level), the pointer it drags and
// its report lines.
#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/flow/ui_manager.h"
#include "game/presentation/custom_camera.h"
#include "game/track/custom_level.h"
#include "monetisation/service_sdk/debug_ads/debug_interstitial.h"
#include "monetisation/service_sdk/debug_ads/hide_button.h"
#include "platform/base/clock.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/presentation/camera.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/level_manager/level_data.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/level_sequence_by_loop.h"

namespace {

using VantoraTools::LevelManager::LevelManager;

// Where the finger rests: the middle of the screen's width, low on the screen, away from the
// heads-up display's top row.
constexpr float kRestX = 0.5f, kRestY = 0.3f;
// The finger is lifted and set down again at rest before it leaves this part of the width.
constexpr float kEdge = 0.1f;
// Closer than this to its target the player holds the finger still.
constexpr float kDeadZone = 0.02f;
// A press on the title screen that has not started play after this long is made again, up to
// kPressAttempts presses.
constexpr float kPressRetry = 1.0f;
constexpr int kPressAttempts = 3;

std::string Seconds(float pSeconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(pSeconds));
  return text;
}

std::string ActiveLevelId() {
  LevelManager* manager = LevelManager::Instance();
  auto* data = manager ? manager->ActiveLevelData() : nullptr;
  return data ? data->Id() : "";
}

// The number of authored levels of the main scene's sequence, or 0 when it has no loop sequence.
int AuthoredLevels() {
  LevelManager* manager = LevelManager::Instance();
  using VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoop;
  auto* loop = manager ? dynamic_cast<LevelSequenceByLoop*>(manager->LevelSequence()) : nullptr;
  return loop ? loop->NbLevels() : 0;
}

// The screen-pixel centre of the continue control on an end screen, when it can be pressed:
// the first interactable button on the shown screen, and the topmost thing under its centre.
bool ContinueControlAt(platform::SceneObject* pScreen, glm::vec2& pAt) {
  if (!pScreen || !pScreen->activeInHierarchy()) return false;
  for (platform::Button* button : pScreen->GetComponentsInChildren<platform::Button>()) {
    if (!button->IsInteractable()) continue;
    auto* rect = button->gameObject().GetComponent<platform::RectTransform>();
    if (!rect) continue;
    glm::vec2 centre(0.0f);
    for (const glm::vec3& corner : rect->GetWorldCorners()) centre += glm::vec2(corner) * 0.25f;
    // Something drawn over the control (a fading screen) would take the press.
    if (platform::EventSystem* events = platform::EventSystem::current()) {
      std::vector<platform::RaycastResult> hits;
      events->RaycastAll(centre, hits);
      if (hits.empty() || !hits.front().gameObject ||
          !hits.front().gameObject->transform().IsChildOf(button->transform()))
        continue;
    }
    pAt = centre;
    return true;
  }
  return false;
}

}  // namespace

Autoplay::Autoplay(platform::Engine& pEngine, AutoplayMode pMode, int pLevelFrom, int pLevelTo,
                   std::function<void(const std::string&)> pReport)
    : _engine(pEngine),
      _mode(pMode),
      _levelFrom(std::max(0, pLevelFrom)),
      _levelTo(pLevelTo),
      _index(std::max(0, pLevelFrom)),
      _report(std::move(pReport)) {
  auto source = std::make_unique<platform::QueuedInputSource>();
  _input = source.get();
  _engine.input().SetSource(std::move(source));
  // The game manager reads the index once, when the main scene creates it.
  _engine.settings().SetInt(GameManager::LEVEL, _index);
}

std::string Autoplay::Line(const AutoplayResult& pResult) {
  return "level " + std::to_string(pResult.index) + ": " + (pResult.won ? "won" : "lost") +
         ", head count " + std::to_string(pResult.headCount) + ", " + Seconds(pResult.seconds) +
         " s" + (pResult.levelId.empty() ? "" : " (" + pResult.levelId + ")");
}

void Autoplay::Report(const std::string& pLine) {
  if (_report) _report(pLine);
}

void Autoplay::Fail(const std::string& pWhy) {
  _failed = true;
  _failure = pWhy;
  Report("autoplay: " + pWhy);
  Finish();
}

void Autoplay::Finish() {
  int won = 0;
  for (const AutoplayResult& r : _results) won += r.won ? 1 : 0;
  Report("autoplay (" + std::string(AutoplayModeName(_mode)) +
         "): " + std::to_string(_results.size()) + " levels played, " + std::to_string(won) +
         " won, " + std::to_string(static_cast<int>(_results.size()) - won) + " lost");
  _phase = Phase::Done;
}

// ---- Pointer ------------------------------------------------------------------------------------

void Autoplay::Press(glm::vec2 pAt) {
  _input->Push(platform::PointerEventKind::Down, 0, pAt, _engine.clock().unscaledTime());
  _pointer = pAt;
  _down = true;
}

void Autoplay::MoveTo(glm::vec2 pAt) {
  _input->Push(platform::PointerEventKind::Move, 0, pAt, _engine.clock().unscaledTime());
  _pointer = pAt;
}

void Autoplay::Release() {
  _input->Push(platform::PointerEventKind::Up, 0, _pointer, _engine.clock().unscaledTime());
  _down = false;
}

float Autoplay::ScreenWidthOfView() const {
  CustomCamera* rig = CustomCamera::instance();
  if (platform::Camera* cam = rig ? rig->mainCam.get() : nullptr)
    return cam->ViewportToScreenPoint(glm::vec3(1, 0, 0)).x -
           cam->ViewportToScreenPoint(glm::vec3(0, 0, 0)).x;
  return static_cast<float>(_engine.screen().width);
}

// Drags so that the crowd's x closes on pTargetX at up to steerSpeed. The crowd moves sideways by
// horizontalSpeed * 50 * (the drag in view widths) * frame time, so a drag of
// speed / (horizontalSpeed * 50) view widths per frame moves it at `speed`, whatever the frame
// time.
void Autoplay::Steer(float pTargetX, float pFrameTime) {
  const platform::Screen& screen = _engine.screen();
  const glm::vec2 rest(kRestX * static_cast<float>(screen.width),
                       kRestY * static_cast<float>(screen.height));
  if (!_down) {
    Press(rest);
    return;
  }
  PlayerController* crowd = PlayerController::instance();
  if (!crowd || crowd->horizontalSpeed <= 0.0f || pFrameTime <= 0.0f) return;
  const float gap = pTargetX - crowd->transform().position().x;
  if (std::abs(gap) < kDeadZone) return;
  // Never more than the gap in one frame, so the crowd does not swing past its target.
  const float speed = std::clamp(steerGain * gap, -steerSpeed, steerSpeed);
  const float step = std::abs(speed * pFrameTime) > std::abs(gap) ? gap / pFrameTime : speed;
  const float drag =
      step / (crowd->horizontalSpeed * InputManager::VELOCITY_FACTOR) * ScreenWidthOfView();
  const float x = _pointer.x + drag;
  const float width = static_cast<float>(screen.width);
  if (x < kEdge * width || x > (1.0f - kEdge) * width) {
    Release();  // set down again at rest next frame
    return;
  }
  MoveTo(glm::vec2(x, _pointer.y));
}

// ---- Level records ------------------------------------------------------------------------------

void Autoplay::Sample(float pDistance, int pHeadCount, int pFollowers) {
  if (_lastFollowers >= 0 && pFollowers != _lastFollowers) {
    _sizeChanging = true;
  } else if (_sizeChanging) {
    // One frame without change: the gate, pickup or block has settled.
    _margin = _margin < 0 ? pFollowers : std::min(_margin, pFollowers);
    _sizeChanging = false;
  }
  _lastFollowers = pFollowers;
  const bool countChanged = !_curve.empty() && _curve.back().second != pHeadCount;
  if (_curve.empty() || countChanged || pDistance - _curve.back().first >= 1.0f) {
    // A step: the old count up to here, then the new one.
    if (countChanged && pDistance > _curve.back().first)
      _curve.emplace_back(pDistance, _curve.back().second);
    _curve.emplace_back(pDistance, pHeadCount);
  }
}

std::vector<platform::AutoplayLevelRecord> Autoplay::LevelRecords() const {
  std::vector<platform::AutoplayLevelRecord> records;
  for (const AutoplayResult& r : _results) {
    platform::AutoplayLevelRecord record;
    record.index = r.index;
    record.levelId = r.levelId;
    record.won = r.won;
    record.headCount = r.headCount;
    record.seconds = r.seconds;
    record.margin = r.margin;
    record.curve = r.curve;
    records.push_back(std::move(record));
  }
  return records;
}

// ---- Level flow ---------------------------------------------------------------------------------

void Autoplay::BeforeFrame(float pFrameTime) {
  if (_phase == Phase::Done) return;
  if (_engine.input().source() != _input) {
    _input = nullptr;
    Fail("the input source was replaced; the player cannot press");
    return;
  }
  const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - _levelWallStart;
  if (wall.count() > wallClockLimit) {
    Fail("level index " + std::to_string(_index) + " did not end within " +
         Seconds(wallClockLimit) + " s of wall-clock time");
    return;
  }
  if (CloseAdvert()) return;
  switch (_phase) {
    case Phase::Title:
      Title();
      break;
    case Phase::Playing:
      Playing(pFrameTime);
      break;
    case Phase::Ended:
      Ended();
      break;
    case Phase::Done:
      break;
  }
}

// The debug backend's advert screen covers the game until its close control, which fills over a
// few seconds, is pressed. The player waits for it, presses it and lifts; nothing else is pressed
// meanwhile, and the phase it interrupted goes on afterwards.
bool Autoplay::CloseAdvert() {
  using Vantora::Internal::DebugAds::DebugInterstitial;
  using Vantora::Internal::DebugAds::HideButton;
  if (_closingAdvert) {
    if (_down) Release();
    _closingAdvert = false;
    return true;
  }
  // The debug backend shows its screen as a root object kept across scene loads, so only the
  // persistent scene's roots are looked at (not every object of the game, every frame).
  DebugInterstitial* advert = nullptr;
  for (platform::SceneObject* root : _engine.scenes().persistentScene().GetRootGameObjects()) {
    if (root->destroyRequested() || !root->activeInHierarchy()) continue;
    if ((advert = root->GetComponent<DebugInterstitial>())) break;
  }
  if (!advert) return false;
  if (_down) {
    Release();  // a drag or press in progress is let go first
    return true;
  }
  auto* hide = advert->gameObject().GetComponentInChildren<HideButton>();
  auto* button = hide ? hide->gameObject().GetComponent<platform::Button>() : nullptr;
  auto* rect = button ? button->gameObject().GetComponent<platform::RectTransform>() : nullptr;
  if (!button || !rect || !button->IsInteractable()) return true;
  glm::vec2 centre(0.0f);
  for (const glm::vec3& corner : rect->GetWorldCorners()) centre += glm::vec2(corner) * 0.25f;
  Press(centre);
  _closingAdvert = true;
  return true;
}

void Autoplay::Title() {
  const float now = _engine.clock().time();
  if (_down) {
    Release();
    return;
  }
  GameManager* game = GameManager::instance();
  CustomLevel* level = game ? game->loadedLevel() : nullptr;
  const bool ready = game && game->state == GameState::Title && level &&
                     level->GetInstanceID() != _endedLevelObject;
  if (!ready) {
    if (now - _phaseStart > screenTimeLimit)
      Fail(!game    ? "the scene has no GameManager"
           : !level ? "level index " + std::to_string(_index) + " did not load"
                    : "the game did not return to its title screen for level index " +
                          std::to_string(_index));
    return;
  }
  if (_levelTo < 0) {
    _levelTo = std::max(_levelFrom, AuthoredLevels() - 1);
  }
  if (authoredOnly && _levelTo >= AuthoredLevels()) {
    Fail("level indices " + std::to_string(_levelFrom) + "-" + std::to_string(_levelTo) +
         " go past the authored levels 0-" + std::to_string(AuthoredLevels() - 1));
    return;
  }
  if (game->levelIndex() != _index) {
    // The debug jump fades to black and loads the index; wait for that level.
    _endedLevelObject = level->GetInstanceID();
    game->ChangeLevelDebug(_index + 1);
    _phaseStart = now;
    return;
  }
  if (UIManager* ui = UIManager::instance(); ui && ui->blackScreenShown()) return;
  if (++_presses > kPressAttempts) {
    Fail("pressing the title screen did not start level index " + std::to_string(_index) +
         " (is there an InputManager?)");
    return;
  }
  const platform::Screen& screen = _engine.screen();
  Press(glm::vec2(kRestX * static_cast<float>(screen.width),
                  kRestY * static_cast<float>(screen.height)));
  _phase = Phase::Playing;
  _phaseStart = now;
  _playStart = -1.0f;
}

void Autoplay::Playing(float pFrameTime) {
  const float now = _engine.clock().time();
  GameManager* game = GameManager::instance();
  if (!game) {
    Fail("the GameManager went away during level index " + std::to_string(_index));
    return;
  }
  switch (game->state) {
    case GameState::Title:
      // The press has not started play (yet): lift and press again.
      if (now - _phaseStart > kPressRetry) {
        _phase = Phase::Title;
        _phaseStart = now;
        if (_down) Release();
      }
      return;
    case GameState::InGame: {
      _presses = 0;
      PlayerController* crowd = PlayerController::instance();
      if (_playStart < 0) {
        _playStart = now;
        _startZ = crowd ? crowd->transform().position().z : 0.0f;
        _curve.clear();
        _margin = -1;
        _lastFollowers = -1;
        _sizeChanging = false;
      }
      if (crowd)
        Sample(crowd->transform().position().z - _startZ, crowd->followerCount() + 1,
               crowd->followerCount());
      if (now - _playStart > levelTimeLimit) {
        Fail("level index " + std::to_string(_index) + " did not end within " +
             Seconds(levelTimeLimit) + " s of play");
        return;
      }
      CustomLevel* level = game->loadedLevel();
      if (!crowd || !level) return;
      const RouteTarget target = ChooseRoute(*crowd, *level, _mode, _levelContents);
      Steer(target.found ? target.x : crowd->transform().position().x, pFrameTime);
      return;
    }
    case GameState::Gameover:
    case GameState::LevelComplete: {
      PlayerController* crowd = PlayerController::instance();
      AutoplayResult result;
      result.index = _index;
      result.levelId = ActiveLevelId();
      result.won = game->state == GameState::LevelComplete;
      result.headCount = crowd ? crowd->followerCount() + 1 : 0;
      result.seconds = _playStart < 0 ? 0.0f : now - _playStart;
      if (crowd) {
        Sample(crowd->transform().position().z - _startZ, result.headCount, crowd->followerCount());
        if (_sizeChanging)
          _margin = _margin < 0 ? _lastFollowers : std::min(_margin, _lastFollowers);
      }
      result.margin = result.won ? _margin : 0;
      if (keepCurves) result.curve = std::move(_curve);
      _curve.clear();
      _results.push_back(result);
      Report(Line(result));
      CustomLevel* level = game->loadedLevel();
      _endedLevelObject = level ? level->GetInstanceID() : 0;
      if (_down) Release();
      _phase = Phase::Ended;
      _phaseStart = now;
      return;
    }
  }
}

void Autoplay::Ended() {
  const float now = _engine.clock().time();
  if (_down) {
    Release();  // the tap on the continue control ends here
    ++_index;
    _levelWallStart = std::chrono::steady_clock::now();
    _phase = Phase::Title;
    _phaseStart = now;
    return;
  }
  if (_index >= _levelTo) {
    Finish();
    return;
  }
  GameManager* game = GameManager::instance();
  UIManager* ui = UIManager::instance();
  platform::SceneObject* screen = nullptr;
  if (game && ui)
    screen =
        (game->state == GameState::LevelComplete ? ui->levelCompleteScreen : ui->gameoverScreen)
            .get();
  glm::vec2 at;
  if (ContinueControlAt(screen, at)) {
    Press(at);
    return;
  }
  if (now - _phaseStart > screenTimeLimit)
    Fail(std::string("no continue control could be pressed on the ") +
         (game && game->state == GameState::LevelComplete ? "level-complete" : "game-over") +
         " screen after level index " + std::to_string(_index));
}
