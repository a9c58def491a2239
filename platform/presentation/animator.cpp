/*
 * Registers the animator types for reflection, then stores named parameter values and keeps a pose
 * clock running. Setters look a parameter up by name and type, getters by name alone with the type
 * checked afterwards. Time, speed and the step flag are reached through clock_, which points at
 * the animator's own clock or a driver's, so the same code serves both. Awake loads the defaults,
 * and Update advances the clock unless a driver does.
 */
#include "platform/presentation/animator.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene.h"

THRONG_REFLECT_ENUM_VALUES(platform::AnimatorParameterType,
                           "platform.AnimatorControllerParameterType", {"Float", 1}, {"Int", 3},
                           {"Bool", 4}, {"Trigger", 9});
// Current values are not registered, only the defaults that Rebind copies into them.
THRONG_REFLECT(platform::AnimatorParameter, "platform.AnimatorControllerParameter") {
  using P = platform::AnimatorParameter;
  type.Field("name", &P::name)
      .Field("type", &P::type)
      .Field("defaultFloat", &P::defaultFloat)
      .Field("defaultInt", &P::defaultInt)
      .Field("defaultBool", &P::defaultBool);
}
THRONG_REFLECT(platform::Animator, "platform.Animator", platform::Behaviour) {
  type.Field("controller", &platform::Animator::controller)
      .Field("parameters", &platform::Animator::parameters)
      .Property<float>(
          "speed", [](const platform::Animator& a) { return a.speed(); },
          [](platform::Animator& a, float speed) { a.SetSpeed(speed); });
  type.Method("Rebind", &platform::Animator::Rebind);
}

namespace platform {

// The result points into the parameters vector, so adding or removing entries can invalidate it;
// callers here use it at once.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type, bool warn) {
  for (AnimatorParameter& p : parameters)
    if (p.name == name && p.type == type) return &p;
  if (warn) Log::Warning("Animator: parameter '" + std::string(name) + "' does not exist.");
  return nullptr;
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = Find(name, AnimatorParameterType::Bool, true)) p->boolValue = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = Find(name, AnimatorParameterType::Float, true)) p->floatValue = value;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  if (auto* p = Find(name, AnimatorParameterType::Int, true)) p->intValue = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, true)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, true)) p->boolValue = false;
}
// A missing trigger gives false without a warning. After one SetTrigger, the first call gives true
// and clears the flag, so a second gives false.
bool Animator::ConsumeTrigger(std::string_view name) {
  auto* p = Find(name, AnimatorParameterType::Trigger, false);
  if (!p || !p->boolValue) return false;
  p->boolValue = false;
  return true;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger)
             ? p->boolValue
             : false;
}
float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}
int32_t Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

void Animator::Rebind() {
  for (AnimatorParameter& p : parameters) {
    p.floatValue = p.defaultFloat;
    p.intValue = p.defaultInt;
    // A trigger starts unset even when its defaultBool is true.
    p.boolValue = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
  }
  clock_->time = 0;
  ++rebindCount_;
}

void Animator::Awake() {
  sceneClock_ = &gameObject().scenes().clock();
  Rebind();
}

// The flags behind receivesSteps() change only at these three points.
void Animator::OnEnable() {
  clock_->steps = receivesSteps();
}
void Animator::Start() {
  clock_->steps = receivesSteps();
}
void Animator::OnDisable() {
  clock_->steps = receivesSteps();
}

void Animator::DriveClock(AnimatorClock* driven) {
  // The state is copied before clock_ moves, so time carries on: at time 2.5 and speed 2, the next
  // step of 0.1 gives 2.7. A move straight from one driver to another works the same way.
  AnimatorClock* to = driven ? driven : &own_;
  if (to == clock_) return;
  *to = *clock_;
  clock_ = to;
  // If Update kept running while driven, the clock would advance twice a frame.
  SetUpdateIdle(driven != nullptr);
}

void Animator::Update() {
  Step();
}

void Animator::Step() {
  // Until Awake has cached the clock, it is looked up through the scene.
  const Clock& clock = sceneClock_ ? *sceneClock_ : gameObject().scenes().clock();
  clock_->Advance(clock.deltaTime());
}

}  // namespace platform
