// TouchInputHandler: the scene component that owns the switch for touch input and drives the
// run's TouchManager once per frame while input is active. One handler is current (INSTANCE): a
// handler that starts destroys the object of the one before it. The manager is made on the first
// TOUCH_MANAGER() access from the current handler's Settings and lives for the rest of the engine
// run (later handlers reuse it with the settings it was built from).
//
// Place the handler before the listeners that subscribe when they are enabled (BaseTouchInput):
// TOUCH_MANAGER() reached before any handler with settings started logs one error and builds the
// manager from the default settings.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "toolkit/touch_input/touch_manager.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace VantoraTools::TouchInput {

class TouchInputHandler : public platform::Behaviour {
 public:
  enum class CursorMode : int32_t { NAV3D = 0, MENU = 1 };

  // --- The run's handler and manager ---
  // The handler that started last; null when none (or it was destroyed).
  static TouchInputHandler* INSTANCE();
  // The run's manager, made on first access (see above); never null.
  static TouchManager& TOUCH_MANAGER();
  // The run's manager when one was made, without making it.
  static TouchManager* ExistingTouchManager();

  // --- Authored ---
  TouchManagerSettings* Settings = nullptr;  // shared asset
  bool autoEnabledOnStart = false;
  // Whether SetCursorMode locks and frees the pointer cursor; off by default.
  static inline bool USE_CURSOR_MODE = false;

  // --- Input switch ---
  bool IsInputActive() const { return m_isInputActive; }
  bool PlayerControllerReady() const { return true; }
  // Cancels a pending delayed activation and turns input on.
  virtual void Initialise();
  // A hook for subclasses; does nothing here.
  virtual void ResetControls();
  // Cancels a pending delayed activation and sets the switch.
  void SetActive(bool value);
  // Cancels a pending delayed activation and sets the switch after `delay` seconds of game time.
  void SetActiveWithDelay(bool value, float delay);
  // With USE_CURSOR_MODE: NAV3D locks the pointer cursor, MENU frees it; otherwise nothing.
  static void SetCursorMode(CursorMode mode);

 protected:
  void Awake() override;
  // Runs the manager's per-frame step while input is active.
  void Update() override;

 private:
  void CancelDelayedActivation();
  platform::Routine ActivateAfter(bool value, float delay);

  bool m_isInputActive = false;
  platform::RoutineHandle m_delayedActivation;
};

}  // namespace VantoraTools::TouchInput
