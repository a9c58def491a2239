// The touch input handler: the run's handler and manager, the input switch and its delayed form,
// and the registrations of the handler and the listener base.
#include "toolkit/touch_input/touch_input_handler.h"

#include <memory>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "toolkit/core/design_patterns/engine_run.h"
#include "toolkit/touch_input/base_touch_input.h"

namespace VantoraTools::TouchInput {

namespace {

// The handler and manager of one engine run; a new run starts without either.
struct RunState {
  // A handle does not own the handler and reads as null once that object is destroyed, whereas the
  // manager below is owned by the run.
  platform::Handle<TouchInputHandler> instance;
  std::unique_ptr<TouchManager> touchManager;
};
Core::DesignPatterns::Helpers::RunScoped<RunState> g_run;

}  // namespace

// Null until a handler has awoken in this run, and again after that handler is destroyed.
TouchInputHandler* TouchInputHandler::INSTANCE() {
  return g_run.Get().instance.get();
}

// The manager is made on first use and then kept, so the first call decides its settings for the
// whole run. A listener enabled before the handler's Awake gets the defaults, and a handler that
// awakes later does not replace them.
TouchManager& TouchInputHandler::TOUCH_MANAGER() {
  RunState& run = g_run.Get();
  if (!run.touchManager) {
    const TouchInputHandler* handler = run.instance.get();
    if (handler && handler->Settings) {
      run.touchManager = std::make_unique<TouchManager>(*handler->Settings);
    } else {
      platform::Log::Error(
          handler ? "[TouchInputHandler] the touch manager was asked for, but the handler has no "
                    "Settings: it uses the default settings"
                  : "[TouchInputHandler] the touch manager was asked for before any handler "
                    "started: it uses the default settings");
      run.touchManager = std::make_unique<TouchManager>(TouchManagerSettings());
    }
  }
  return *run.touchManager;
}

// Never creates a manager, so it suits callers that only want to leave one.
TouchManager* TouchInputHandler::ExistingTouchManager() {
  return g_run.Get().touchManager.get();
}

// A pending delayed switch is dropped first; otherwise it could turn the input off again later.
void TouchInputHandler::Initialise() {
  CancelDelayedActivation();
  m_isInputActive = true;
}

void TouchInputHandler::ResetControls() {}

void TouchInputHandler::SetActive(bool value) {
  CancelDelayedActivation();
  m_isInputActive = value;
}

// Only the latest request counts, since a new one cancels the one still waiting. The current state
// holds until the delay has passed.
void TouchInputHandler::SetActiveWithDelay(bool value, float delay) {
  CancelDelayedActivation();
  m_delayedActivation = StartCoroutine(ActivateAfter(value, delay));
}

platform::Routine TouchInputHandler::ActivateAfter(bool value, float delay) {
  co_await platform::WaitForSeconds{delay};
  // Cleared before SetActive, which cancels the recorded routine: with the handle still set, this
  // routine would ask to stop itself while running.
  m_delayedActivation = {};
  SetActive(value);
}

void TouchInputHandler::CancelDelayedActivation() {
  if (m_delayedActivation) StopCoroutine(m_delayedActivation);
  m_delayedActivation = {};
}

// NAV3D locks the cursor and MENU releases it. Without an engine there is no input object to
// change.
void TouchInputHandler::SetCursorMode(CursorMode mode) {
  if (!USE_CURSOR_MODE || !platform::Engine::HasCurrent()) return;
  platform::engine().input().cursorLocked = mode == CursorMode::NAV3D;
}

void TouchInputHandler::Awake() {
  RunState& run = g_run.Get();
  // The newest handler wins, and the whole object of the previous one is destroyed, along with its
  // other components. The touch manager belongs to the run, so the listeners' subscriptions
  // outlast the change of handler.
  if (TouchInputHandler* previous = run.instance.get(); previous && previous != this)
    platform::engine().Destroy(&previous->gameObject());
  run.instance = this;
  if (autoEnabledOnStart) Initialise();
}

void TouchInputHandler::Update() {
  // While input is off the manager is not updated, and this method does not cause one to be made.
  if (m_isInputActive) TOUCH_MANAGER().UpdateTouch();
}

// --- BaseTouchInput ---

void BaseTouchInput::OnEnable() {
  // Makes the manager if none exists yet. Each Add here needs its matching Remove in OnDisable, or
  // the manager would go on calling a disabled listener.
  TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
  manager.OnTouchDown.Add(this, &BaseTouchInput::OnDown);
  manager.OnTouchUp.Add(this, &BaseTouchInput::OnUp);
  manager.OnTap.Add(this, &BaseTouchInput::OnTap);
  manager.OnTouchHeld.Add(this, &BaseTouchInput::OnHeld);
  manager.onSwipe.Add(this, &BaseTouchInput::OnSwipe);
}

// Uses the lookup that never creates: TOUCH_MANAGER could make a new manager, and perhaps log an
// error, merely to unsubscribe from it.
void BaseTouchInput::OnDisable() {
  // Unsubscribes from the manager it joined; nothing to leave when none was made (a new run).
  TouchManager* manager = TouchInputHandler::ExistingTouchManager();
  if (!manager) return;
  manager->OnTouchDown.Remove(this, &BaseTouchInput::OnDown);
  manager->OnTouchUp.Remove(this, &BaseTouchInput::OnUp);
  manager->OnTap.Remove(this, &BaseTouchInput::OnTap);
  manager->OnTouchHeld.Remove(this, &BaseTouchInput::OnHeld);
  manager->onSwipe.Remove(this, &BaseTouchInput::OnSwipe);
}

}  // namespace VantoraTools::TouchInput

THRONG_REFLECT_ENUM(VantoraTools::TouchInput::TouchInputHandler::CursorMode,
                    "VantoraTools.TouchInput.TouchInputHandler+CursorMode", "NAV3D", "MENU");

THRONG_REFLECT(VantoraTools::TouchInput::TouchInputHandler,
               "VantoraTools.TouchInput.TouchInputHandler", platform::Behaviour) {
  using VantoraTools::TouchInput::TouchInputHandler;
  type.Field("Settings", &TouchInputHandler::Settings)
      .Field("autoEnabledOnStart", &TouchInputHandler::autoEnabledOnStart);
  // Writes go through SetActive, so setting the property also cancels a pending delayed switch. It
  // is marked as not serialised because it is run-time state; the authored choice is
  // autoEnabledOnStart.
  type.Property<bool>(
          "IsInputActive", [](const TouchInputHandler& h) { return h.IsInputActive(); },
          [](TouchInputHandler& h, bool value) { h.SetActive(value); })
      .NotSerialised();
  type.Method("Initialise", &TouchInputHandler::Initialise);
  type.Method("ResetControls", &TouchInputHandler::ResetControls);
  type.Method("SetActive", &TouchInputHandler::SetActive, {"value"});
  type.Method("SetActiveWithDelay", &TouchInputHandler::SetActiveWithDelay, {"value", "delay"});
}

THRONG_REFLECT(VantoraTools::TouchInput::BaseTouchInput, "VantoraTools.TouchInput.BaseTouchInput",
               platform::Behaviour) {
  // The five touch operations are pure virtual, so only derived listeners such as InputExample can
  // be created.
  type.Abstract();
}
