/*
 * Supplies the timed routines that menu transitions are built from, and the hand-over of a routine
 * to the menu manager. The animating routines share one shape: note the start time, write the
 * start value, write an interpolated value once per frame until the time is up, write the exact
 * end value, then call onEnd. Targets are held as weak handles, so a menu destroyed midway leaves
 * the routine counting down and its end step still runs. Run gives a routine to the manager, which
 * keeps at most one per menu, and Stop ends it there without the end step.
 */
#include "toolkit/menus/transitions/transition.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/menu.h"
#include "toolkit/menus/menu_manager.h"
#include "toolkit/menus/transitions/move_and_fade.h"
#include "toolkit/menus/transitions/pop.h"

namespace VantoraTools::Menus::Transitions {

namespace {

float Now() {
  return platform::engine().clock().unscaledTime();
}

// Keeps alpha between its two ends when a curve overshoots: fading 0.2 to 0.8 with a progress of
// 1.2 gives 0.8, not 0.92.
float Clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

void SetAlpha(const platform::Handle<platform::CanvasGroup>& group, float alpha) {
  if (platform::CanvasGroup* g = group.get()) g->alpha = alpha;
}

// A missing body yields a null handle, which SetAlpha ignores, so the routine still keeps its
// timing and reaches onEnd.
platform::Handle<platform::CanvasGroup> GroupOf(const platform::Handle<Body>& body) {
  return body ? platform::Handle<platform::CanvasGroup>(body->CanvasGroup()) : nullptr;
}

platform::Handle<platform::RectTransform> RectOf(const platform::Handle<Body>& body) {
  return body ? platform::Handle<platform::RectTransform>(body->RectTransform()) : nullptr;
}

// The record itself while its asset lives; the last values read once the asset is gone.
template <class Properties>
const Properties& Current(const Properties& properties, Properties& last, bool owned,
                          const platform::Handle<platform::Object>& owner) {
  // `owned` records whether an owner was given at the start, which tells an owner that has since
  // died from one that never existed. Without an owner the caller must keep `properties` alive for
  // the whole routine, since it is read by reference at each step. The copy into `last` on each
  // read is what remains usable after the asset goes.
  if (owned && !owner) return last;
  last = properties;
  return properties;
}

// One channel of a two-channel routine at `now`: nothing before `begin`; while it runs, `at` with
// the progress (curve applied); once its duration has passed, `atEnd`.
template <class At, class AtEnd>
void StepChannel(float now, float begin, float duration, const platform::AnimationCurve& curve,
                 At at, AtEnd atEnd) {
  // With begin 0.1 and duration 0.25, a call at 0.05 does nothing, one at 0.225 passes progress
  // 0.5, and from 0.35 on `atEnd` repeats on each call while the other channel is still running. A
  // zero duration goes straight to `atEnd`, so Progress never divides by zero here.
  if (!(now >= begin)) return;
  if (now < begin + duration)
    at(Transition::Progress(now - begin, duration, curve));
  else
    atEnd();
}

// The fade channel both two-channel records share; alpha stays between its ends.
template <class Properties>
void StepFade(const platform::Handle<platform::CanvasGroup>& group, float now, float begin,
              const Properties& p) {
  StepChannel(
      now, begin, p.FadeDuration, p.FadeCurve,
      [&](float t) { SetAlpha(group, p.FromAlpha + (p.ToAlpha - p.FromAlpha) * Clamp01(t)); },
      [&] { SetAlpha(group, p.ToAlpha); });
}

}  // namespace

// The duration must not be zero; the callers in this file only get here while time is left, which
// rules that out. A curve without keys means linear, and a curve's result may leave the 0 to 1
// range.
float Transition::Progress(float elapsed, float duration, const platform::AnimationCurve& curve) {
  const float t = elapsed / duration;
  return curve.length() > 0 ? curve.Evaluate(t) : t;
}

// Authored positions are multiples of the rectangle's own size: (-1, 0) on a 946 by 2048 rectangle
// becomes (-946, 0), one full width to the left.
glm::vec2 Transition::BodySizeToPosition(const platform::RectTransform& rect, glm::vec2 value) {
  const glm::vec2 size = rect.rect().size();
  return {value.x * size.x, value.y * size.y};
}

// The curve and callback are taken by value because the routine outlives the call that creates it.
platform::Routine Transition::Fading(platform::Handle<platform::CanvasGroup> canvasGroup,
                                     float duration, float from, float to,
                                     platform::AnimationCurve curve, std::function<void()> onEnd) {
  const float start = Now();
  SetAlpha(canvasGroup, from);
  while (Now() < start + duration) {
    const float t = Progress(Now() - start, duration, curve);
    SetAlpha(canvasGroup, from + (to - from) * Clamp01(t));
    co_await platform::NextFrame{};
  }
  // Written outside the loop because the last frame rarely lands on the end time and a curve need
  // not finish at 1. With a duration of 0 the loop is skipped and this value applies at once.
  SetAlpha(canvasGroup, to);
  if (onEnd) onEnd();
}

platform::Routine Transition::Moving(platform::Handle<platform::RectTransform> rect, float duration,
                                     glm::vec2 from, glm::vec2 to, platform::AnimationCurve curve,
                                     std::function<void()> onEnd) {
  const float start = Now();
  glm::vec2 fromPosition(0), toPosition(0);
  // Converted a single time, so a rectangle resized during the move keeps its original path.
  if (platform::RectTransform* r = rect.get()) {
    fromPosition = BodySizeToPosition(*r, from);
    toPosition = BodySizeToPosition(*r, to);
    r->SetAnchoredPosition(fromPosition);
  }
  while (Now() < start + duration) {
    const float t = Progress(Now() - start, duration, curve);
    // The handle is resolved again each frame, since the object may be destroyed while the routine
    // is suspended. Progress is not clamped: 1.1 on a move from 0 to 100 gives 110, which lets a
    // curve overshoot.
    if (platform::RectTransform* r = rect.get())
      r->SetAnchoredPosition(fromPosition + (toPosition - fromPosition) * t);
    co_await platform::NextFrame{};
  }
  if (platform::RectTransform* r = rect.get()) r->SetAnchoredPosition(toPosition);
  if (onEnd) onEnd();
}

platform::Routine Transition::Scaling(platform::Handle<platform::SceneObject> target,
                                      float duration, glm::vec3 from, glm::vec3 to,
                                      platform::AnimationCurve curve, std::function<void()> onEnd) {
  const float start = Now();
  if (platform::SceneObject* o = target.get()) o->transform().SetLocalScale(from);
  while (Now() < start + duration) {
    const float t = Progress(Now() - start, duration, curve);
    if (platform::SceneObject* o = target.get())
      o->transform().SetLocalScale(from + (to - from) * t);
    co_await platform::NextFrame{};
  }
  if (platform::SceneObject* o = target.get()) o->transform().SetLocalScale(to);
  if (onEnd) onEnd();
}

platform::Routine Transition::Poping(platform::Handle<Body> body, const PopProperties& properties,
                                     std::function<void()> onEnd,
                                     platform::Handle<platform::Object> owner) {
  const bool owned = static_cast<bool>(owner);
  PopProperties last = properties;
  const auto group = GroupOf(body);
  const platform::Handle<platform::SceneObject> target = body ? &body->gameObject() : nullptr;
  auto setScale = [&target](glm::vec3 scale) {
    if (platform::SceneObject* o = target.get()) o->transform().SetLocalScale(scale);
  };

  const float start = Now();
  // Channel starts are fixed here from the delays read at the start. Durations, curves and end
  // values are read again each frame, so edits to those take effect while the routine runs.
  const float fadeStart = start + last.FadeDelay;
  const float scaleStart = start + last.ScaleDelay;
  SetAlpha(group, last.FromAlpha);
  setScale(last.FromScale);
  for (;;) {
    const PopProperties& p = Current(properties, last, owned, owner);
    const float now = Now();
    if (!(now < start + p.TotalDuration())) break;
    StepFade(group, now, fadeStart, p);
    StepChannel(
        now, scaleStart, p.ScaleDuration, p.ScaleCurve,
        [&](float t) { setScale(p.FromScale + (p.ToScale - p.FromScale) * t); },
        [&] { setScale(p.ToScale); });
    co_await platform::NextFrame{};
  }
  // Both end values are written again because the loop can stop before a channel has reached its
  // own end branch, as when fade and scale finish together.
  const PopProperties& p = Current(properties, last, owned, owner);
  SetAlpha(group, p.ToAlpha);
  setScale(p.ToScale);
  if (onEnd) onEnd();
}

platform::Routine Transition::MoveAndFading(platform::Handle<Body> body,
                                            const MoveFadeProperties& properties,
                                            std::function<void()> onEnd,
                                            platform::Handle<platform::Object> owner) {
  const bool owned = static_cast<bool>(owner);
  MoveFadeProperties last = properties;
  const auto group = GroupOf(body);
  const auto rect = RectOf(body);
  glm::vec2 fromPosition(0), toPosition(0);
  if (platform::RectTransform* r = rect.get()) {
    fromPosition = BodySizeToPosition(*r, last.FromPosition);
    toPosition = BodySizeToPosition(*r, last.ToPosition);
  }
  auto setPosition = [&rect](glm::vec2 position) {
    if (platform::RectTransform* r = rect.get()) r->SetAnchoredPosition(position);
  };

  const float start = Now();
  const float fadeStart = start + last.FadeDelay;
  const float moveStart = start + last.MoveDelay;
  SetAlpha(group, last.FromAlpha);
  if (platform::RectTransform* r = rect.get()) {
    // The start position with depth 0.
    r->SetAnchoredPosition(fromPosition);
    // Read after the anchored position is set, so writing it back keeps the new x and y and
    // changes only the depth.
    glm::vec3 local = r->transform().localPosition();
    local.z = 0;
    r->transform().SetLocalPosition(local);
  }
  for (;;) {
    const MoveFadeProperties& p = Current(properties, last, owned, owner);
    const float now = Now();
    if (!(now < start + p.TotalDuration())) break;
    StepFade(group, now, fadeStart, p);
    StepChannel(
        now, moveStart, p.MoveDuration, p.MoveCurve,
        [&](float t) { setPosition(fromPosition + (toPosition - fromPosition) * t); },
        [&] { setPosition(toPosition); });
    co_await platform::NextFrame{};
  }
  // The end alpha comes from the current record, while the end position is the one converted at
  // the start.
  SetAlpha(group, Current(properties, last, owned, owner).ToAlpha);
  setPosition(toPosition);
  if (onEnd) onEnd();
}

// Waits in game time, unlike the other routines here, which count unscaled time.
platform::Routine Transition::Waiting(float duration, std::function<void()> onEnd) {
  co_await platform::WaitForSeconds{duration};
  if (onEnd) onEnd();
}

// With a manager, `callback` is not called here, so the routine must already carry the end step as
// its onEnd. Without one the routine is dropped and `callback` runs directly, so the menu is not
// left halfway through its change.
void Transition::Run(Menu& menu, platform::Routine routine, const std::function<void()>& callback) {
  if (MenuManager* manager = MenuManager::Instance()) {
    manager->PlayTransition(menu, std::move(routine));
    return;
  }
  platform::Log::Error("Menus: no MenuManager runs the transition of menu " + menu.ID() +
                       "; it ends at once");
  if (callback) callback();
}

void Transition::Stop(Menu& menu) {
  if (MenuManager* manager = MenuManager::Instance()) manager->StopTransition(menu);
}

}  // namespace VantoraTools::Menus::Transitions

THRONG_REFLECT(VantoraTools::Menus::Transitions::Transition,
               "VantoraTools.Menus.Transitions.Transition", platform::Asset) {
  type.Abstract();
}
