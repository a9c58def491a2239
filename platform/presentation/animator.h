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
 public:
  std::string controller;
  std::vector<AnimatorParameter> parameters;
  float speed = 1;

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

 protected:
  void Awake() override;
  void Update() override;

 private:
  AnimatorParameter* Find(std::string_view name, AnimatorParameterType type, bool warn);
  float stateTime_ = 0;
  int rebindCount_ = 0;
  // The scene manager's clock, taken at Awake: a crowd's thousands of animators each step by it
  // every frame, and reaching it through the object and its scene would cost two more memory
  // reads apiece.
  const Clock* clock_ = nullptr;
};

}  // namespace platform
