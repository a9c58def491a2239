// TouchManager: turns the platform's touches into per-finger records and a small set of events,
// once per frame (UpdateTouch, driven by the TouchInputHandler of the scene). One manager per run,
// reached through TouchInputHandler::TOUCH_MANAGER(); it owns a copy of the settings it was made
// from, its finger records and its swipe record.
//
// Listeners subscribe to the public events and run in the order they were added; the one-shot
// events (OnNextDown, OnNextTap, onNextSwipe) are cleared before their listeners run, so each
// listener added there runs at most once. Events of one quick tap, with the default settings:
//   frame of contact:  OnTouchDown, OnNextDown
//   frames of holding: OnTouchHeld
//   frame of release:  OnTouchUpNoDrag, OnTap, OnTouchUp, OnNextTap, then the swipe check
// (onSwipe and onNextSwipe for a release within swipeMaxDuration at least swipeMinLength pixels
// from the press).
//
// Positions are screen pixels (origin lower-left) as the platform reports them; timers use the
// game clock's frame time. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/base/event.h"
#include "platform/base/rect.h"
#include "toolkit/touch_input/finger_touch.h"
#include "toolkit/touch_input/swipe_info.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace platform {
struct Touch;
}

namespace VantoraTools::TouchInput {

class TouchManager {
 public:
  enum class TouchState : int32_t { NONE = 0, SINGLE = 1, DOUBLE = 2 };
  enum class TouchMoveType : int32_t { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

  using TouchMoveEvent = platform::Event<TouchMoveType>;
  using TouchMoveAction = platform::Event<const FingerTouch&>;
  using TwoFingerAction = platform::Event<float>;
  using SwipeAction = platform::Event<const SwipeInfo&>;

  // Copies `_settings` (the manager never changes the shared asset) and sizes the finger tables
  // from it; the touch zone is measured on the current screen.
  explicit TouchManager(const TouchManagerSettings& _settings);
  ~TouchManager();
  TouchManager(const TouchManager&) = delete;
  TouchManager& operator=(const TouchManager&) = delete;

  // --- Settings and state ---
  // The manager's own copy; ActivateMoveTypes and DeactivateMoveTypes change it.
  TouchManagerSettings& settings() { return *m_settings; }
  const TouchManagerSettings& settings() const { return *m_settings; }
  // The touch zone in pixels.
  const platform::Rect& InputRect() const { return m_inputRect; }
  TouchState CurrentTouchState() const { return m_currentTouchState; }
  TouchMoveType LastMoveType() const { return m_lastMoveType; }
  // Speeds (pixels per second) above which a move type is raised; (0, 0) until SetSensitivity.
  glm::vec2 MoveTypeTresholds{0.0f};
  // A move type may still be raised for the current touch.
  bool oneMoveTypePerTouch = false;

  // --- Events ---
  TouchMoveEvent OnMove;
  TouchMoveAction OnTouchDown;
  TouchMoveAction OnNextDown;  // one-shot
  TouchMoveAction OnTouchHeld;
  TouchMoveAction OnTouchUp;
  TouchMoveAction OnTouchUpNoDrag;
  TouchMoveAction OnTouchUpAfterDrag;
  TouchMoveAction OnTap;
  TouchMoveAction OnNextTap;  // one-shot
  SwipeAction onSwipe;
  SwipeAction onNextSwipe;  // one-shot
  TwoFingerAction OnPinchHeld;
  TwoFingerAction OnTurnHeld;

  // --- Records (indexed by finger id, MaxSimultaneousTouch entries each) ---
  std::vector<glm::vec2> previousPos;  // each finger's position at the end of the last frame
  SwipeInfo swipe;                     // the one swipe record, shared by all fingers
  float swipeTimer = 0;                // seconds left for the current swipe
  std::vector<std::optional<FingerTouch>> currentFinger;  // empty while the finger is up

  // --- Operations ---
  // The zone from fractions of the screen, measured on the current screen now.
  void SetRectZone(const platform::Rect& _rectZone);
  // Whether a touch at `_pos` is taken: always when the zone is off; otherwise inside the zone
  // (left and bottom edges in, right and top out), or outside it when the zone is inverted.
  bool IsTouchInRectZone(glm::vec2 _pos) const;
  void ActivateMoveTypes();  // useMoveType on, thresholds from moveTypeSensitivity
  void DeactivateMoveTypes();
  // Thresholds from a sensitivity clamped to [0, 1]: (1 - s) times the screen's width and height.
  void SetSensitivity(float _sensitivity);
  // The per-frame step: reads the current engine's touches and fires the events.
  void UpdateTouch();
  // The same on a given frame's touches and frame time (the engine's, in UpdateTouch).
  void UpdateTouch(const std::vector<platform::Touch>& _touches, float _deltaTime);

  // Whether the UI reports the default pointer, or else pointer 0 (the first touch), over a UI
  // element.
  static bool IsPointerOverUiElement();

 private:
  void DetectTouchState(int _touchCount);
  void HandleFingers(const std::vector<platform::Touch>& _touches, float _deltaTime);
  void HandleTwoFingers(const std::vector<platform::Touch>& _touches);
  std::optional<TouchMoveType> DetectMoveTypes(glm::vec2 _delta, float _deltaTime) const;
  bool IsDragRestrictionApply(glm::vec2 _diff) const;
  void OnDown(const FingerTouch& _finger);
  void OnHeld(const FingerTouch& _finger, float _deltaTime);
  void OnUp(const FingerTouch& _finger);
  void OnPinch(float _distance);
  void OnTurn(float _angle);
  bool Warned(int32_t _id) const;

  std::unique_ptr<TouchManagerSettings> m_settings;
  platform::Rect m_inputRect;
  TouchState m_currentTouchState = TouchState::NONE;
  TouchMoveType m_lastMoveType = TouchMoveType::None;
  // Finger ids outside the tables whose touch was reported once; dropped when the touch ends.
  std::vector<int32_t> m_warnedIds;
};

}  // namespace VantoraTools::TouchInput
