/*
 * Runs the hand as a small state machine: _descending and _ascending choose press or release, and
 * both count down the same _timer, so starting one clears the other and refills the timer. Update
 * works out the pivot from self and the curves, then reads the pointer, and writes to the scene
 * objects last. A press or a move therefore reaches the pivot one Update later.
 */
#include "game/debug/ua_hand.h"

#include <algorithm>
#include <cmath>

#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/presentation/animation_curve_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "toolkit/core/inputs/mobile_inputs.h"

using VantoraTools::Core::Inputs::MobileInputs;

// At scale 0.5 a deltaTime of 0.01 s gives 0.02 s; at scale 0 there is no division and the
// unscaled time is capped at maximumDeltaTime. A negative, infinite or NaN result becomes 0, so
// _timer cannot run backward.
float UAHand::RealDelta() {
  const platform::Clock& clock = platform::engine().clock();
  const float scale = clock.timeScale;
  const float step =
      scale > 0.0f ? clock.deltaTime() / scale
                   : std::min(clock.unscaledDeltaTime(), clock.maximumDeltaTime);
  return std::isfinite(step) && step > 0.0f ? step : 0.0f;
}

void UAHand::Activate() {
  active = true;
}

// The release still plays with active off, because Update animates outside its active check. It
// takes the full duration however far the press had got.
void UAHand::Deactivate() {
  active = false;
  _descending = false;
  _ascending = true;
  _timer = duration;
}

// With three assets, index 2 goes to 0; an empty list keeps 0. The new picture is put on only in
// Update's hold branch.
void UAHand::Change() {
  ++_index;
  if (_index >= static_cast<int>(assets.size())) _index = 0;
}

// Nothing runs yet: the first frame's release finds no time left and hides the hand.
void UAHand::Start() {
  _descending = false;
  _ascending = true;
  _timer = 0.0f;
}

void UAHand::Begin() {
  if (pivot) pivot->gameObject().SetActive(true);
  // Jumps straight to the pointer, so the hand does not slide in from the last touch; the hold
  // branch trails later movement.
  if (self) self->transform().SetPosition(glm::vec3(MobileInputs::position, 0.0f));
  _descending = true;
  _ascending = false;
  _timer = duration;
}

namespace {
// The graphic's colour with a new opacity.
void SetOpacity(platform::Image* graphic, float opacity) {
  if (!graphic) return;
  graphic->color.a = opacity;
}

// Progress through an animation of `length` seconds with `left` seconds to go, 0 to 1; a length
// of 0 (or below) counts as done.
float Progress(float left, float length) {
  // The result is the share still left: 0.25 s of 1 s gives 0.25, which the press turns into 0.75.
  // The negated test also catches NaN.
  if (!(length > 0.0f)) return 0.0f;
  return std::clamp(left / length, 0.0f, 1.0f);
}
}  // namespace

void UAHand::Update() {
  const float d = RealDelta();
  _pivotPosition = self ? self->transform().position() : glm::vec3(0.0f);
  _pivotRotation = glm::vec3(0.0f);
  _pivotSize = glm::vec3(size);

  if (_descending) {
    if (_timer > 0.0f) {
      _timer -= d;
      // The step that takes _timer to 0 or below gives exactly 1, so the image ends opaque. Later
      // frames apply no curve, so one that does not end at 0 (1 for size) makes the pivot jump.
      const float p = 1.0f - Progress(_timer, duration);
      _pivotPosition += glm::vec3(0, 1, 0) * positionCurve.Evaluate(p) * size;
      _pivotRotation += glm::vec3(0, 0, 1) * rotationCurve.Evaluate(p);
      _pivotSize = glm::vec3(size * sizeCurve.Evaluate(p));
      SetOpacity(image.get(), p);
      _circleOpacity = p;
    } else {
      _circleOpacity = 1.0f;
      _descending = false;
    }
  } else if (_ascending) {
    if (_timer > 0.0f) {
      _timer -= d;
      const float q = Progress(_timer, duration);
      _pivotPosition += glm::vec3(0, 1, 0) * positionCurve.Evaluate(q);
      _pivotRotation += glm::vec3(0, 0, 1) * rotationCurve.Evaluate(q);
      _pivotSize = glm::vec3(size * sizeCurve.Evaluate(q));
      SetOpacity(image.get(), q);
      _circleOpacity = q;
    } else {
      _circleOpacity = 0.0f;
      _ascending = false;
      if (pivot) pivot->gameObject().SetActive(false);
    }
  }
  _pivotRotation.z += angle;

  MobileInputs::Tick();
  if (active) {
    if (MobileInputs::down) {
      Begin();
    } else if (MobileInputs::up) {
      _descending = false;
      _ascending = true;
      _timer = duration;
    } else if (MobileInputs::hold) {
      if (self) {
        platform::Transform& anchor = self->transform();
        // A frame of 0.02 s at lerp 10 covers 0.2 of the remaining way; the clamp stops a long
        // frame from overshooting the finger.
        const float t = std::clamp(d * lerp, 0.0f, 1.0f);
        anchor.SetPosition(glm::mix(anchor.position(), glm::vec3(MobileInputs::position, 0.0f), t));
        anchor.SetAsLastSibling();
      }
      if (!assets.empty()) {
        // The public list may have been shortened since Change moved _index, so the index is
        // clamped before use.
        const Asset& current = assets[static_cast<size_t>(std::clamp(
            _index, 0, static_cast<int>(assets.size()) - 1))];
        if (image) image->sprite = current.sprite;
        if (imageRT) imageRT->transform().SetLocalPosition(glm::vec3(current.offset, 0.0f));
      }
    }
  }

  if (pivot) {
    platform::Transform& t = pivot->transform();
    t.SetEulerAngles(_pivotRotation);
    t.SetPosition(_pivotPosition);
    t.SetLocalScale(_pivotSize);
  }
  if (circleRT) circleRT->transform().SetLocalScale(circleSize * _pivotSize);
  SetOpacity(circleImage.get(), _circleOpacity);
}

THRONG_REFLECT(UAHand::Asset, "UAHand+Asset") {
  type.Field("sprite", &UAHand::Asset::sprite).Field("offset", &UAHand::Asset::offset);
}

THRONG_REFLECT(UAHand, "UAHand", platform::Behaviour) {
  type.Field("self", &UAHand::self)
      .Field("pivot", &UAHand::pivot)
      .Field("imageRT", &UAHand::imageRT)
      .Field("circleRT", &UAHand::circleRT)
      .Field("circleImage", &UAHand::circleImage)
      .Field("image", &UAHand::image)
      .Field("lerp", &UAHand::lerp);
  // The ranges are only annotations here; Update uses the fields without clamping them.
  type.Field("size", &UAHand::size).Annotate("Command", {{"rangeFloat", {0, 20}}});
  type.Field("circleSize", &UAHand::circleSize).Annotate("Command", {{"rangeFloat", {0, 20}}});
  type.Field("angle", &UAHand::angle).Annotate("Command", {{"rangeFloat", {-180, 180}}});
  type.Field("active", &UAHand::active)
      .Field("assets", &UAHand::assets)
      .Field("duration", &UAHand::duration)
      .Field("rotationCurve", &UAHand::rotationCurve)
      .Field("positionCurve", &UAHand::positionCurve)
      .Field("sizeCurve", &UAHand::sizeCurve);
  type.Method("Activate", &UAHand::Activate).Annotate("Command", {{"description", ""}});
  type.Method("Deactivate", &UAHand::Deactivate).Annotate("Command", {{"description", ""}});
  type.Method("Change", &UAHand::Change)
      .Annotate("Command", {{"description", "Change the aspect of the hand."}});
}
