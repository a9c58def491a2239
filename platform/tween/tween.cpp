/*
 * Holds the settings side of a tween and the handle that finds it again later. The setters only
 * store values that the runner reads as it steps, whereas both From variants also write to the
 * target at once. A handle goes through the shared anchor to the runner, then looks the tween up
 * by slot and generation, before it acts.
 */
#include "platform/tween/tween.h"

#include <cassert>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/tween_runner.h"

namespace platform {

TweenTarget::TweenTarget(Transform* transform) {
  if (!transform) return;
  key = transform;
  guard = Handle<Object>(&transform->gameObject());
}

// --- Tween ---

Tween& Tween::SetEase(Ease ease, float overshoot) {
  ease_ = ease;
  overshoot_ = overshoot;
  // The runner prefers a custom ease whenever one is set, so it must be cleared for the named ease
  // to count.
  customEase_ = nullptr;
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  customEase_ = [curve](float t) { return curve.Evaluate(t); };
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
  customEase_ = std::move(ease);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  onKill_ = std::move(callback);
  return *this;
}

Tween& Tween::From() {
  assert(kind_ != Kind::Custom && kind_ != Kind::Shake &&
         "From() needs a value tween made with To()");
  // Once started, the start value and the change per loop are already worked out, so a swap would
  // come too late.
  if (kind_ == Kind::Custom || kind_ == Kind::Shake || started_ || !IsActive()) return *this;
  const glm::vec4 current = get_();
  // With a current value of 2 and an end of 5, the tween now runs from 5 to 2. `fromSet_` keeps
  // Begin from reading the start again.
  start_ = end_;
  end_ = current;
  fromSet_ = true;
  set_(start_);
  return *this;
}

Tween& Tween::FromPacked(detail::TweenValueType type, const glm::vec4& start) {
  assert(type == valueType_ && "From(value) needs a value of the tween's own type");
  if (type != valueType_ || started_ || !IsActive()) return *this;
  start_ = start;
  fromSet_ = true;
  set_(start_);
  return *this;
}

bool Tween::IsActive() const {
  // An empty guard could mean a destroyed object or none at all; `guarded_`, noted at creation,
  // tells the two apart.
  return !done_ && (!guarded_ || target_.guard);
}

// --- TweenHandle ---

TweenHandle::TweenHandle(Tween& tween)
    : runner_(tween.runner_->anchor_), slot_(tween.slot_), generation_(tween.generation_) {}

Tween* TweenHandle::get() const {
  if (!runner_ || !runner_->runner) return nullptr;
  Tween* t = runner_->runner->Find(slot_, generation_);
  // A tween that has ended keeps its generation until its slot is reused, so a match alone does
  // not mean it is active.
  return t && t->IsActive() ? t : nullptr;
}

void TweenHandle::Kill(bool complete) {
  if (Tween* t = get()) {
    if (complete)
      runner_->runner->CompleteTween(*t);
    else
      runner_->runner->KillTween(*t);
  }
}

void TweenHandle::Complete() {
  if (Tween* t = get()) runner_->runner->CompleteTween(*t);
}

}  // namespace platform
