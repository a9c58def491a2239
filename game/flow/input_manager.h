// InputManager: the player's finger as the game's two inputs. The first press on the title screen
// starts play; while playing, the finger's sideways travel since the previous frame, in fractions
// of the game camera's view width, becomes the crowd's steering value (50 per full width, within
// [-20, 20]), sent every frame the finger is held and 0 once when it lifts. Where the finger is
// does not matter, only how far it moved.
//
// One per main scene (the game's single-instance access). It runs before the gameplay behaviours
// of the frame, so the crowd steers with this frame's finger.
#pragma once

#include "game/support/single_instance.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

class InputManager : public platform::Behaviour {
 public:
  static InputManager* instance() { return _instance.get(); }

  // Viewport units to steering value, and the largest steering value either way.
  static constexpr float VELOCITY_FACTOR = 50.0f;
  static constexpr float MAX_VELOCITY = 20.0f;

  // ---- Readings ----
  // The last steering value sent to the crowd.
  float velocity() const { return _velocity; }
  // The pointer's viewport x at the previous press or drag frame.
  float horizontalViewportTouchPos() const { return _horizontalViewporTouchePos; }

  int ExecutionOrder() const override { return -100; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;
  void InitSingleton();
  // The pointer's x in the game camera's viewport (0 left edge, 1 right edge).
  float PointerViewportX();

  static inline SingleInstance<InputManager> _instance;
  float _horizontalViewporTouchePos = 0.0f;
  float _velocity = 0.0f;
  bool _warnedNoCamera = false;
};
