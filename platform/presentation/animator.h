// Animation controllers: named bool, float, integer and trigger parameters that game code sets and
// the renderer's procedural poses read. `controller` names the set of poses ("Character",
// "EndCharacter", "Menu" ...): the pose rule registered under that name (presentation_registry.h)
// reads the parameters. Setting a parameter that does not exist logs a warning, as the
// engine does, and changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

class Clock;

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;
  // Current values (not authored).
  float floatValue = 0;
  int32_t intValue = 0;
  bool boolValue = false;  // also a trigger's set flag
};

class Animator : public Behaviour {
  // What a crowd's walk reads and writes of each of its thousands of animators a frame
  // (AdvanceClock) lies within one 16-byte block (bytes 96 to 111 of a 16-aligned animator),
  // so that it costs one cache line apiece: the clock, the speed and whether the engine's steps
  // reach this animator. The rest of the behaviour's tail before them holds a field no frame reads.
  int rebindCount_ = 0;
  float stateTime_ = 0;

 public:
  float speed = 1;

 private:
  // receivesSteps(), kept beside the clock: the behaviour's own flags lie a line away. Set at
  // each enable, disable and start, the only points at which those flags change.
  bool steps_ = false;
  // The scene manager's clock, taken at Awake: a crowd's thousands of animators each step by it
  // every frame, and reaching it through the object and its scene would cost two more memory
  // reads apiece.
  const Clock* clock_ = nullptr;

 public:
  std::string controller;
  std::vector<AnimatorParameter> parameters;

  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int32_t value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int32_t GetInteger(std::string_view name) const;
  // A trigger stays set until the renderer (or a test) consumes it.
  bool ConsumeTrigger(std::string_view name);
  const AnimatorParameter* FindParameter(std::string_view name) const;

  // Every parameter back to its default and the pose timeline back to the entry state.
  void Rebind();
  // Seconds since the last Rebind (or creation), scaled by speed; the renderer's pose clock.
  float stateTime() const { return stateTime_; }
  int rebindCount() const { return rebindCount_; }

  // For a driver that steps many animators in one pass of its own (a crowd's walk): while driven,
  // the engine leaves this animator's per-frame step out, and the driver calls AdvanceClock once a
  // frame instead. The clock then moves at the driver's point of the frame's per-frame steps rather
  // than at the animator's own turn, by the same float each frame.
  void SetClockDriven(bool driven) { SetUpdateIdle(driven); }
  // One frame's step of the clock, as the engine's would be, with `deltaTime` the frame's
  // deltaTime of the engine's clock (the one this animator runs by): none while the engine's
  // steps would not reach this animator (disabled, inactive or not started yet).
  void AdvanceClock(float deltaTime) {
    if (steps_) stateTime_ += deltaTime * speed;
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  AnimatorParameter* Find(std::string_view name, AnimatorParameterType type, bool warn);
  void Step();
};

}  // namespace platform
