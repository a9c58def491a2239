/*
 * Answers a pose rule's questions about one animator, turning triggers, which are consumed as they
 * are read, into answers that last over many frames. The constructor drops the remembered firing
 * times when the rebind count differs. After that, Latched and SinceTrigger share one firing time
 * per name, kept in the caller's PoseMemory because a reading holds only references.
 */
#include "platform/presentation/pose_rule.h"

#include <cmath>

#include "platform/presentation/animator.h"

namespace platform {

PoseReading::PoseReading(Animator& animator, PoseMemory& memory)
    : animator_(animator), memory_(memory) {
  if (memory_.rebindCount != animator.rebindCount()) {
    memory_.rebindCount = animator.rebindCount();
    memory_.firedAt.clear();
  }
}

float PoseReading::now() const {
  return animator_.stateTime();
}

bool PoseReading::Bool(std::string_view name) const {
  return animator_.GetBool(name);
}

int PoseReading::Variant(std::string_view name) const {
  const float v = animator_.GetFloat(name);
  // Adding 0.5 before the floor rounds halves upward: 1.5 gives 2 and -1.5 gives -1.
  return std::isfinite(v) ? static_cast<int>(std::floor(v + 0.5f)) : 0;
}

float& PoseReading::FiredAt(std::string_view name) {
  for (auto& [key, at] : memory_.firedAt)
    if (key == name) return at;
  // A negative time means not fired. The returned reference points into a vector, so adding
  // another name may invalidate it.
  memory_.firedAt.emplace_back(std::string(name), -1.0f);
  return memory_.firedAt.back().second;
}

bool PoseReading::Latched(std::string_view name) {
  const AnimatorParameter* p = animator_.FindParameter(name);
  if (!p) return false;
  if (p->type == AnimatorParameterType::Trigger) {
    float& firedAt = FiredAt(name);
    if (animator_.ConsumeTrigger(name)) firedAt = now();
    return firedAt >= 0;
  }
  return p->type == AnimatorParameterType::Bool && p->boolValue;
}

float PoseReading::SinceTrigger(std::string_view name, float lasts) {
  const AnimatorParameter* p = animator_.FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Trigger) return -1;
  float& firedAt = FiredAt(name);
  if (animator_.ConsumeTrigger(name)) firedAt = now();
  if (firedAt < 0) return -1;
  const float age = now() - firedAt;
  // A negative age means the state clock went back after the firing. Clearing the time makes later
  // reads give -1 until the trigger fires again.
  if (age > lasts || age < 0) {
    firedAt = -1;
    return -1;
  }
  return age;
}

}  // namespace platform
