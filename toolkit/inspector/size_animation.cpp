/*
 * Drives an object's local scale from elapsed game time. Awake records the resting scale that Stop
 * and a finished pulse return to, Play sets the state going, and Update does the work frame by
 * frame until the timer has passed the duration.
 */
#include "toolkit/inspector/size_animation.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/presentation/animation_curve_codec.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

void SizeAnimation::Awake() {
  initialSize = transform().localScale();
  if (playOnAwake) Play(true);
}

void SizeAnimation::Load(const SizeAnimationPreset& pPreset) {
  curve = pPreset.curve;
  duration = pPreset.duration;
  loop = pPreset.loop;
  mode = pPreset.mode;
}

void SizeAnimation::Play(bool pRestart) {
  if (current) Load(*current);
  playing = true;
  if (pRestart) timer = 0;
}

void SizeAnimation::Play(const SizeAnimationPreset& pPreset) {
  Load(pPreset);
  Play(true);
}

// The first preset of that name wins and empty entries are skipped; with no match a running
// animation goes on unchanged and only a message is logged.
void SizeAnimation::Play(const std::string& pName) {
  for (const auto& preset : presets) {
    if (preset && preset->name() == pName) {
      Play(*preset);
      return;
    }
  }
  platform::Log::Message("No SizeAnimationPreset with name " + pName + " found in component.");
}

void SizeAnimation::Stop() {
  playing = false;
  timer = 0;
  transform().SetLocalScale(initialSize);
}

void SizeAnimation::Update() {
  if (!playing) return;
  // The test comes before the timer advances, so the frame that passes the duration is still
  // drawn, with a fraction slightly above 1, and the end is handled a frame later.
  if (timer > duration) {
    playing = false;
    // Listeners run with `playing` already false, and the loop flags are read after them, so a
    // change of `overrideLoop` made by a listener counts.
    onAnimationEnd.Invoke();
    if (loop || overrideLoop) {
      timer = 0;
      Play(false);
    } else {
      transform().SetLocalScale(initialSize);
    }
    return;
  }
  timer += platform::engine().clock().deltaTime() * speed;
  // A zero duration would divide by zero; the curves are read at their end instead.
  const float t = duration != 0 ? timer / duration : 1.0f;
  const glm::vec3 c(curve.x.Evaluate(t), curve.y.Evaluate(t), curve.z.Evaluate(t));
  // With a curve value of 0.2, intensity 0.5 and a resting scale of 2, ADD gives 2.1, APPLY 0.1
  // and MULTIPLY 0.2.
  switch (mode) {
    case SizeAnimationPreset::Mode::ADD:
      transform().SetLocalScale(c * intensity + initialSize);
      break;
    case SizeAnimationPreset::Mode::APPLY:
      transform().SetLocalScale(c * intensity);
      break;
    case SizeAnimationPreset::Mode::MULTIPLY:
      transform().SetLocalScale(c * initialSize * intensity);
      break;
  }
}

THRONG_REFLECT_ENUM(SizeAnimationPreset::Mode, "SizeAnimationPreset+Mode", "ADD", "APPLY",
                    "MULTIPLY");

THRONG_REFLECT(SizeAnimationPreset::Curve, "SizeAnimationPreset+Curve") {
  type.Field("x", &SizeAnimationPreset::Curve::x)
      .Field("y", &SizeAnimationPreset::Curve::y)
      .Field("z", &SizeAnimationPreset::Curve::z);
}

THRONG_REFLECT(SizeAnimationPreset, "SizeAnimationPreset", platform::Asset) {
  type.Field("curve", &SizeAnimationPreset::curve)
      .Field("duration", &SizeAnimationPreset::duration)
      .Field("loop", &SizeAnimationPreset::loop)
      .Field("mode", &SizeAnimationPreset::mode);
}

THRONG_REFLECT(SizeAnimation, "SizeAnimation", platform::Behaviour) {
  type.Field("current", &SizeAnimation::current)
      .Field("presets", &SizeAnimation::presets)
      .Field("curve", &SizeAnimation::curve)
      .Field("duration", &SizeAnimation::duration)
      .Field("loop", &SizeAnimation::loop)
      .Field("mode", &SizeAnimation::mode)
      .Field("playOnAwake", &SizeAnimation::playOnAwake)
      .Field("intensity", &SizeAnimation::intensity)
      .Field("speed", &SizeAnimation::speed)
      .Field("overrideLoop", &SizeAnimation::overrideLoop);
}
