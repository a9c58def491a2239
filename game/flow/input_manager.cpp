// The game input: title press and sideways steering.
#include "game/flow/input_manager.h"

#include <algorithm>

#include "game/debug/debug_tool.h"
#include "game/presentation/custom_camera.h"
#include "game/flow/game_manager.h"
#include "game/crowd/player_controller.h"
#include "platform/input/input.h"
#include "platform/base/log.h"
#include "platform/presentation/camera.h"
#include "platform/engine/engine.h"
#include "platform/display/screen.h"
#include "platform/reflection/type_registry.h"

void InputManager::InitSingleton() {
  _instance.Register(*this);
}

void InputManager::Awake() {
  InitSingleton();
}

void InputManager::OnDestroy() {
  _instance.Unregister(*this);
}

// Returns the pointer's x as a fraction of the view, through the camera while both the rig and its
// camera exist and by plain screen width otherwise. It may run twice in one frame, for the press
// and for the drag.
float InputManager::PointerViewportX() {
  const glm::vec3 screen = platform::engine().input().mousePosition();
  CustomCamera* rig = CustomCamera::instance();
  if (platform::Camera* cam = rig ? rig->mainCam.get() : nullptr)
    return cam->ScreenToViewportPoint(screen).x;
  // Without the game camera the whole screen stands for its view.
  if (!_warnedNoCamera) {
    platform::Log::Warning("InputManager: no game camera; steering measures the screen's width");
    // Set once and not cleared here, so a held finger doesn't log the warning every frame.
    _warnedNoCamera = true;
  }
  const int width = platform::engine().screen().width;
  // A width of 0 gives 0 instead of a division by zero. With a width of 1080, a pointer at 270
  // gives 0.25.
  return width > 0 ? screen.x / static_cast<float>(width) : 0.0f;
}

void InputManager::Update() {
  platform::Input& input = platform::engine().input();
  GameManager* game = GameManager::instance();
  if (!game) return;

  if (input.GetMouseButtonDown(0)) {
    // A press on the testers' panel is theirs, not the start of play.
    if (game->state == GameState::Title && !DebugTool::IsPointerOverPanel()) game->Play();
    // Taken on a press in any state, before the state check below. Otherwise a finger lifted at
    // 0.9 and put down at 0.2 would count as a drag of -0.7.
    _horizontalViewporTouchePos = PointerViewportX();
  }
  if (game->state != GameState::InGame) return;

  PlayerController* crowd = PlayerController::instance();
  if (input.GetMouseButton(0)) {
    const float x = PointerViewportX();
    // A drag of 0.1 of the view in one frame gives 5; anything from 0.4 up gives the limit of 20.
    const float v = std::clamp((x - _horizontalViewporTouchePos) * VELOCITY_FACTOR, -MAX_VELOCITY,
                               MAX_VELOCITY);
    _velocity = v;
    if (crowd) crowd->SetHorizontalVelocity(v);
    // Moving the origin along makes the next frame measure only its own travel, so a finger held
    // still steers by 0.
    _horizontalViewporTouchePos = x;
  } else if (input.GetMouseButtonUp(0)) {
    _velocity = 0.0f;
    if (crowd) crowd->SetHorizontalVelocity(0.0f);
  }
}

THRONG_REFLECT(InputManager, "InputManager", platform::Behaviour) {
  type.Field("_velocity", &InputManager::_velocity).Private().NotSerialised();
  type.Field("_horizontalViewporTouchePos", &InputManager::_horizontalViewporTouchePos)
      .Private()
      .NotSerialised();
}
