// The touch manager's per-frame step, its finger and two-finger paths, and its registration.
#include "toolkit/touch_input/touch_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/touch.h"
#include "platform/reflection/type_registry.h"
#include "platform/ui/event_system.h"
#include "toolkit/touch_input/pinch_detector.h"

namespace VantoraTools::TouchInput {

namespace {

// Falls back to the size of a default-constructed Screen when there is no current engine, so a
// manager can be built and its zone measured without one.
glm::vec2 ScreenSize() {
  if (!platform::Engine::HasCurrent()) {
    const platform::Screen fallback;
    return {static_cast<float>(fallback.width), static_cast<float>(fallback.height)};
  }
  const platform::Screen& screen = platform::engine().screen();
  return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

bool IsOverUi(int32_t _pointerId) {
  const platform::EventSystem* events = platform::EventSystem::current();
  return events && events->IsPointerOverGameObject(_pointerId);
}

// Fires a one-shot event: its listeners are taken and the event cleared before they run.
template <class Event, class Arg>
void FireOnce(Event& _event, const Arg& _arg) {
  if (_event.empty()) return;
  // A listener that subscribes again while it runs is added to the emptied event and so waits for
  // the next occasion; clearing after the call would drop it.
  const Event taken = _event;
  _event.Clear();
  taken.Invoke(_arg);
}

}  // namespace

TouchManager::TouchManager(const TouchManagerSettings& _settings) {
  m_settings = platform::CopyAsset(_settings);
  // A null copy is replaced by default settings, because the rest of the class dereferences
  // m_settings without a check.
  if (!m_settings) m_settings = std::make_unique<TouchManagerSettings>();
  SetRectZone(m_settings->touchRectArea);
  // Settings made in code are not checked at load; the tables need at least one slot.
  const int32_t slots =
      std::clamp(m_settings->MaxSimultaneousTouch, 1, TouchManagerSettings::kMaxTouchSlots);
  previousPos.assign(static_cast<size_t>(slots), glm::vec2(0.0f));
  currentFinger.assign(static_cast<size_t>(slots), std::nullopt);
}

TouchManager::~TouchManager() = default;

void TouchManager::SetRectZone(const platform::Rect& _rectZone) {
  const glm::vec2 screen = ScreenSize();
  // On a 1920 x 1080 screen the fractions (0.5, 0, 0.5, 1) become the right half: x 960, y 0,
  // width 960, height 1080.
  m_inputRect = platform::Rect(_rectZone.x * screen.x, _rectZone.y * screen.y,
                               _rectZone.width * screen.x, _rectZone.height * screen.y);
}

bool TouchManager::IsTouchInRectZone(glm::vec2 _pos) const {
  if (!m_settings->useRectZone) return true;
  const bool inside = m_inputRect.Contains(_pos);
  return m_settings->touchZoneInverse ? !inside : inside;
}

void TouchManager::ActivateMoveTypes() {
  m_settings->useMoveType = true;
  SetSensitivity(m_settings->moveTypeSensitivity);
}

void TouchManager::DeactivateMoveTypes() {
  m_settings->useMoveType = false;
}

void TouchManager::SetSensitivity(float _sensitivity) {
  // NaN passes through std::clamp unchanged and would make the thresholds NaN, which no speed
  // exceeds; it counts as 0 instead. With 0.5 on a 1920 x 1080 screen the thresholds are 960 and
  // 540 pixels per second; with 1 they are 0, so the slightest movement passes.
  const float s = std::isnan(_sensitivity) ? 0.0f : std::clamp(_sensitivity, 0.0f, 1.0f);
  MoveTypeTresholds = (1.0f - s) * ScreenSize();
}

bool TouchManager::IsPointerOverUiElement() {
  const platform::EventSystem* events = platform::EventSystem::current();
  if (!events) return false;
  return events->IsPointerOverGameObject() || events->IsPointerOverGameObject(0);
}

void TouchManager::UpdateTouch() {
  if (!platform::Engine::HasCurrent()) return;
  platform::Engine& engine = platform::engine();
  UpdateTouch(engine.input().touches(), engine.clock().deltaTime());
}

void TouchManager::UpdateTouch(const std::vector<platform::Touch>& _touches, float _deltaTime) {
  const int count = static_cast<int>(_touches.size());
  // DOUBLE is kept until a handler resets it, so the frame in which one of two fingers leaves
  // still takes the two-finger path. With overrideDoubleTouchMode off, touch counts of 2, 1, 1
  // give DOUBLE, DOUBLE (reset to NONE at the end of HandleTwoFingers), then SINGLE.
  if (m_currentTouchState != TouchState::DOUBLE) DetectTouchState(count);

  // Runs before the fingers, so a release in the frame that finds the time used up comes after the
  // cancel. The timer is tested before it is reduced: with 1 second and frames of 0.25, four
  // frames bring it to 0 and the fifth cancels.
  if (swipe.started) {
    if (swipeTimer > 0)
      swipeTimer -= _deltaTime;
    else
      swipe.Cancel();
  }

  if (m_currentTouchState == TouchState::SINGLE || m_settings->overrideDoubleTouchMode)
    HandleFingers(_touches, _deltaTime);
  else if (m_currentTouchState == TouchState::DOUBLE)
    HandleTwoFingers(_touches);

  // A finger id reported as outside the tables is forgotten once its touch is gone.
  std::erase_if(m_warnedIds, [&](int32_t id) {
    return std::none_of(_touches.begin(), _touches.end(), [&](const platform::Touch& t) {
      return t.fingerId == id && t.phase != platform::TouchPhase::Ended &&
             t.phase != platform::TouchPhase::Canceled;
    });
  });
}

void TouchManager::DetectTouchState(int _touchCount) {
  m_currentTouchState = _touchCount >= 2   ? TouchState::DOUBLE
                        : _touchCount == 1 ? TouchState::SINGLE
                                           : TouchState::NONE;
}

bool TouchManager::Warned(int32_t _id) const {
  return std::find(m_warnedIds.begin(), m_warnedIds.end(), _id) != m_warnedIds.end();
}

void TouchManager::HandleFingers(const std::vector<platform::Touch>& _touches, float _deltaTime) {
  // n bounds how many touches are looked at, while the slot comes from the finger id, not from i.
  // With one slot, finger 1 can stand first in the list once finger 0 has gone; its id is then
  // outside the table.
  const size_t n = std::min(currentFinger.size(), _touches.size());
  for (size_t i = 0; i < n; ++i) {
    const platform::Touch& touch = _touches[i];
    const int32_t id = touch.fingerId;
    const glm::vec2 p = touch.position;
    if (id < 0 || static_cast<size_t>(id) >= currentFinger.size()) {
      // One warning per contact instead of one per frame: the id stays in m_warnedIds until
      // UpdateTouch finds the touch gone.
      if (!Warned(id)) {
        m_warnedIds.push_back(id);
        platform::Log::Warning("[TouchManager] finger id " + std::to_string(id) +
                               " is outside the " + std::to_string(currentFinger.size()) +
                               " finger slots (MaxSimultaneousTouch): its touch is ignored");
      }
      continue;
    }
    const size_t slot = static_cast<size_t>(id);
    switch (touch.phase) {
      case platform::TouchPhase::Began: {
        if (!IsTouchInRectZone(p)) return;
        FingerTouch finger;
        finger.id = id;
        finger.current = finger.start = finger.previous = p;
        finger.isOverUI = IsOverUi(id);
        finger.holdDuration = 0;
        currentFinger[slot] = finger;
        OnDown(*currentFinger[slot]);
        break;
      }
      case platform::TouchPhase::Moved:
      case platform::TouchPhase::Stationary: {
        if (!IsTouchInRectZone(p)) return;
        // A press that began outside the zone has no record: skipped, as its release will be.
        if (std::optional<FingerTouch>& finger = currentFinger[slot]) {
          finger->current = p;
          // previousPos still holds the position from the frame before, as it is overwritten only
          // after the switch. In the first held frame after a press it is the press position.
          finger->previous = previousPos[slot];
          finger->isOverUI = IsOverUi(id);
          finger->holdDuration += _deltaTime;
          OnHeld(*finger, _deltaTime);
        }
        break;
      }
      case platform::TouchPhase::Ended:
        if (currentFinger[slot]) {
          // A copy: a listener may start a new touch record meanwhile.
          const FingerTouch finger = *currentFinger[slot];
          OnUp(finger);
        }
        // With overrideDoubleTouchMode on, HandleTwoFingers does not run, so this line is what
        // takes the state out of DOUBLE and lets the next frame count the touches again.
        m_currentTouchState = TouchState::NONE;
        currentFinger[slot].reset();
        break;
      case platform::TouchPhase::Canceled:
        break;
    }
    previousPos[slot] = p;
  }
}

void TouchManager::HandleTwoFingers(const std::vector<platform::Touch>& _touches) {
  if (m_settings->useTwoFingerTouch) {
    // The deltas are static members of PinchDetector, so they are read after this frame's
    // calculation; a delta of exactly 0 raises no event.
    PinchDetector::CalculatePinch(_touches);
    if (PinchDetector::pinchDistanceDelta != 0) OnPinch(PinchDetector::pinchDistanceDelta);
    if (PinchDetector::turnAngleDelta != 0) OnTurn(PinchDetector::turnAngleDelta);
  }
  if (_touches.size() <= 1) m_currentTouchState = TouchState::NONE;
}

std::optional<TouchManager::TouchMoveType> TouchManager::DetectMoveTypes(glm::vec2 _delta,
                                                                         float _deltaTime) const {
  // No speed can be measured over a frame without game time (a paused game).
  if (!(_deltaTime > 0)) return std::nullopt;
  const glm::vec2 speed = _delta / _deltaTime;
  // The horizontal axis is tested first and wins a diagonal: a step of (-20, 30) pixels in 0.02
  // seconds is (-1000, 1500) pixels per second, and against thresholds of (960, 540) the result is
  // Left although the vertical speed is larger.
  if (std::fabs(speed.x) > MoveTypeTresholds.x)
    return speed.x < 0 ? TouchMoveType::Left : TouchMoveType::Right;
  if (std::fabs(speed.y) > MoveTypeTresholds.y)
    return speed.y < 0 ? TouchMoveType::Down : TouchMoveType::Up;
  return std::nullopt;
}

bool TouchManager::IsDragRestrictionApply(glm::vec2 _diff) const {
  const glm::vec2 screen = ScreenSize();
  // Each axis is measured against its own screen side. With 0.1 on a 1920 x 1080 screen the limits
  // are 192 and 108 pixels, so (150, 100) is no drag although it is 180 pixels long, while (0,
  // 109) is one.
  return std::fabs(_diff.x) > m_settings->dragTreshold * screen.x ||
         std::fabs(_diff.y) > m_settings->dragTreshold * screen.y;
}

void TouchManager::OnDown(const FingerTouch& _finger) {
  OnTouchDown.Invoke(_finger);
  FireOnce(OnNextDown, _finger);
  // The move flag, the swipe record and its timer are shared, so with several fingers each new
  // press restarts them for all.
  oneMoveTypePerTouch = true;
  swipe.Start(_finger.id, _finger.current);
  swipeTimer = m_settings->swipeMaxDuration;
}

void TouchManager::OnHeld(const FingerTouch& _finger, float _deltaTime) {
  OnTouchHeld.Invoke(_finger);
  if (!m_settings->useMoveType || !oneMoveTypePerTouch) return;
  if (std::optional<TouchMoveType> type =
          DetectMoveTypes(_finger.current - _finger.previous, _deltaTime)) {
    // Listeners run before m_lastMoveType is stored, so LastMoveType() read inside one still gives
    // the previous type. Clearing oneMoveTypePerTouch then holds further move types back until the
    // next OnDown.
    OnMove.Invoke(*type);
    m_lastMoveType = *type;
    oneMoveTypePerTouch = false;
  }
}

void TouchManager::OnUp(const FingerTouch& _finger) {
  if (m_settings->useDragRestriction && IsDragRestrictionApply(_finger.diff()))
    OnTouchUpAfterDrag.Invoke(_finger);
  else
    OnTouchUpNoDrag.Invoke(_finger);
  // holdDuration grows in held frames only, not in the frames of contact and release. With
  // TapTreshold 0.1 and frames of 0.04 seconds, two held frames (0.08) make a tap and three (0.12)
  // do not.
  if (_finger.holdDuration <= m_settings->TapTreshold) OnTap.Invoke(_finger);
  OnTouchUp.Invoke(_finger);
  FireOnce(OnNextTap, _finger);

  swipe.End(_finger.current);
  if (!swipe.cancelled && swipe.length >= m_settings->swipeMinLength) {
    // A copy: a listener's touch-down would restart the shared record meanwhile.
    const SwipeInfo ended = swipe;
    onSwipe.Invoke(ended);
    FireOnce(onNextSwipe, ended);
  }
}

void TouchManager::OnPinch(float _distance) {
  OnPinchHeld.Invoke(_distance);
}

void TouchManager::OnTurn(float _angle) {
  OnTurnHeld.Invoke(_angle);
}

}  // namespace VantoraTools::TouchInput

THRONG_REFLECT_ENUM(VantoraTools::TouchInput::TouchManager::TouchState,
                    "VantoraTools.TouchInput.TouchManager+TouchState", "NONE", "SINGLE", "DOUBLE");
// The names stand in the order of the enumerators' values, where Right (3) comes before Left (4);
// a new enumerator needs its name at the matching place.
THRONG_REFLECT_ENUM(VantoraTools::TouchInput::TouchManager::TouchMoveType,
                    "VantoraTools.TouchInput.TouchManager+TouchMoveType", "None", "Up", "Down",
                    "Right", "Left");

THRONG_REFLECT(VantoraTools::TouchInput::FingerTouch, "VantoraTools.TouchInput.FingerTouch") {
  using VantoraTools::TouchInput::FingerTouch;
  type.Field("id", &FingerTouch::id)
      .Field("current", &FingerTouch::current)
      .Field("previous", &FingerTouch::previous)
      .Field("start", &FingerTouch::start)
      .Field("holdDuration", &FingerTouch::holdDuration)
      .Field("isOverUI", &FingerTouch::isOverUI);
}
