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

// An animator's pose clock: what its per-frame step reads and writes. Kept in the animator, or
// handed to a driver that steps many animators in one pass of its own (Animator::DriveClock), in
// the driver's memory, so that the pass touches none of the animators.
struct AnimatorClock {
  float time = 0;      // seconds since the last Rebind (or creation), scaled by speed
  float speed = 1;     // authored
  bool steps = false;  // the engine's per-frame steps reach the animator (receivesSteps)
  // One frame's step, as the engine's would be, by the engine clock's deltaTime.
  void Advance(float deltaTime) {
    if (steps) time += deltaTime * speed;
  }
};

class Animator : public Behaviour {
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
  float stateTime() const { return clock_->time; }
  float speed() const { return clock_->speed; }
  void SetSpeed(float speed) { clock_->speed = speed; }
  int rebindCount() const { return rebindCount_; }

  // Hands the pose clock to a driver that steps many animators in one pass of its own (a crowd's
  // walk), or back with null: its state moves to `driven` (to the animator), which holds it from
  // then on and must stay where it is until handed back or the animator is gone. While driven,
  // the engine leaves this animator's per-frame step out, and the driver calls `driven->Advance`
  // once a frame instead: the clock then moves at the driver's point of the frame's per-frame
  // steps rather than at the animator's own turn, by the same float each frame.
  void DriveClock(AnimatorClock* driven);
  bool clockDriven() const { return clock_ != &own_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  AnimatorParameter* Find(std::string_view name, AnimatorParameterType type, bool warn);
  void Step();

  int rebindCount_ = 0;
  AnimatorClock own_;
  AnimatorClock* clock_ = &own_;  // own_, or the driver's while driven
  // The scene manager's clock, taken at Awake.
  const Clock* sceneClock_ = nullptr;
};

}  // namespace platform
