/*
 * Builds tweens on a transform's position, scale and rotation by handing the installed runner a
 * getter, a setter, an end value and a duration. The public functions pick the accessors and pass
 * them to one of four helpers: Axis for a single component, Whole for a vector, and World or Local
 * for a rotation. The shake goes to the runner directly with a path of its own. The lambdas hold a
 * bare Transform pointer, which relies on the runner checking the tween's guard before it calls
 * them.
 */
#include "platform/tween/transform_tweens.h"

#include <cassert>

#include "platform/base/installed.h"
#include "platform/scene/transform.h"
#include "platform/tween/shake_path.h"
#include "platform/tween/tween_runner.h"

namespace platform {

namespace {

TweenRunner& Runner() {
  TweenRunner* runner = Installed<TweenRunner>::get();
  assert(runner && "No tween runner: create a platform::Engine first");
  return *runner;
}

// One component of a vector property: read it, and write it back leaving the others as they are
// at that moment. The property's accessors are template arguments, so that the getter and setter
// hold only the transform (and the axis) and fit in their function objects without allocating.
template <auto get, auto set>
Tween& Axis(Transform& t, int axis, float to, float duration) {
  Transform* p = &t;
  return Runner().To(
      p, [p, axis] { return (p->*get)()[axis]; },
      [p, axis](float v) {
        // Reads the vector afresh at every write, so DOMoveX and DOMoveY can run together on one
        // transform without undoing each other's axis.
        glm::vec3 value = (p->*get)();
        value[axis] = v;
        (p->*set)(value);
      },
      to, duration);
}

template <auto get, auto set>
Tween& Whole(Transform& t, const glm::vec3& to, float duration) {
  // Passed as the target, the pointer becomes a TweenTarget keyed by the transform and guarded by
  // its scene object.
  Transform* p = &t;
  return Runner().To(
      p, [p] { return glm::vec3((p->*get)()); }, [p](const glm::vec3& v) { (p->*set)(v); }, to,
      duration);
}

Tween& World(Transform& t, const glm::quat& to, float duration) {
  Transform* p = &t;
  return Runner().To(
      p, [p] { return p->rotation(); }, [p](const glm::quat& q) { p->SetRotation(q); }, to,
      duration);
}

Tween& Local(Transform& t, const glm::quat& to, float duration) {
  Transform* p = &t;
  return Runner().To(
      p, [p] { return p->localRotation(); }, [p](const glm::quat& q) { p->SetLocalRotation(q); },
      to, duration);
}

// With `auto`, each of these names must stay a single function in Transform: an overload would
// leave the type undeducible.
constexpr auto kPosition = &Transform::position;
constexpr auto kSetPosition = &Transform::SetPosition;
constexpr auto kLocalPosition = &Transform::localPosition;
constexpr auto kSetLocalPosition = &Transform::SetLocalPosition;
constexpr auto kLocalScale = &Transform::localScale;
constexpr auto kSetLocalScale = &Transform::SetLocalScale;

}  // namespace

Tween& DOMove(Transform& t, const glm::vec3& to, float d) {
  return Whole<kPosition, kSetPosition>(t, to, d);
}
Tween& DOMoveX(Transform& t, float to, float d) {
  return Axis<kPosition, kSetPosition>(t, 0, to, d);
}
Tween& DOMoveY(Transform& t, float to, float d) {
  return Axis<kPosition, kSetPosition>(t, 1, to, d);
}
Tween& DOMoveZ(Transform& t, float to, float d) {
  return Axis<kPosition, kSetPosition>(t, 2, to, d);
}
Tween& DOLocalMove(Transform& t, const glm::vec3& to, float d) {
  return Whole<kLocalPosition, kSetLocalPosition>(t, to, d);
}
Tween& DOLocalMoveX(Transform& t, float to, float d) {
  return Axis<kLocalPosition, kSetLocalPosition>(t, 0, to, d);
}
Tween& DOLocalMoveY(Transform& t, float to, float d) {
  return Axis<kLocalPosition, kSetLocalPosition>(t, 1, to, d);
}
Tween& DOLocalMoveZ(Transform& t, float to, float d) {
  return Axis<kLocalPosition, kSetLocalPosition>(t, 2, to, d);
}

Tween& DOScale(Transform& t, const glm::vec3& to, float d) {
  return Whole<kLocalScale, kSetLocalScale>(t, to, d);
}
// Runs one tween on all three axes, so a `to` of 2 heads for (2, 2, 2) even from an uneven scale.
Tween& DOScale(Transform& t, float to, float d) {
  return DOScale(t, glm::vec3(to), d);
}
Tween& DOScaleX(Transform& t, float to, float d) {
  return Axis<kLocalScale, kSetLocalScale>(t, 0, to, d);
}
Tween& DOScaleY(Transform& t, float to, float d) {
  return Axis<kLocalScale, kSetLocalScale>(t, 1, to, d);
}
Tween& DOScaleZ(Transform& t, float to, float d) {
  return Axis<kLocalScale, kSetLocalScale>(t, 2, to, d);
}

// The angles become a quaternion at the call, so full turns are lost: from 0, a target of 270
// degrees about one axis turns 90 degrees backwards, and 360 does not turn at all.
Tween& DORotate(Transform& t, const glm::vec3& toEuler, float d) {
  return World(t, EulerToQuat(toEuler), d);
}
Tween& DOLocalRotate(Transform& t, const glm::vec3& toEuler, float d) {
  return Local(t, EulerToQuat(toEuler), d);
}
Tween& DORotateQuaternion(Transform& t, const glm::quat& to, float d) {
  return World(t, to, d);
}
Tween& DOLocalRotateQuaternion(Transform& t, const glm::quat& to, float d) {
  return Local(t, to, d);
}

Tween& DOShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                       float randomness, bool fadeOut) {
  TweenRunner& runner = Runner();
  // Each shake takes a new number from the runner as its seed, so two shakes with equal settings
  // differ, while seeding the runner alike and making the same calls in the same order repeats
  // them.
  const ShakePath path =
      ShakePath::Make(duration, strength, vibrato, randomness, fadeOut, runner.NextRandom());
  Transform* p = &t;
  // The path eases within each swing already. Linear replaces the runner's default ease, which
  // would crowd the swings towards one end; a later SetEase by the caller still takes effect.
  return runner
      .Shake(
          p, [p] { return p->localRotation(); },
          [p](const glm::quat& q) { p->SetLocalRotation(q); }, path, duration)
      .SetEase(Ease::Linear);
}

}  // namespace platform
