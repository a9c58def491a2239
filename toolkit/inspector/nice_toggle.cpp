/*
 * Keeps targets apart from what is shown: Refresh writes the label at once and picks the target
 * colours and knob place from value, and Update eases the shown colours and knob towards them
 * frame by frame. Teleport copies the targets straight across, so it has to follow Refresh, as it
 * does in Initialize.
 */
#include "toolkit/inspector/nice_toggle.h"

#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
platform::Color Lerp(const platform::Color& a, const platform::Color& b, float t) {
  return platform::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                         a.a + (b.a - a.a) * t);
}
}  // namespace

// The knob's local x, measured from the track's middle. With a track of 100, a knob of 40 and
// offset 20, half is 30, so on gives 50 and off gives -50. A missing rect counts as width 0.
float NiceToggle::TargetPosition() const {
  const float track = backRT ? backRT->rect().width : 0.0f;
  const float knob = centerRT ? centerRT->rect().width : 0.0f;
  const float half = (track - knob) / 2.0f;
  return value ? offset + half : -(half + offset);
}

void NiceToggle::Initialize(bool pValue) {
  value = pValue;
  Refresh();
  Teleport();
}

void NiceToggle::Press() {
  value = !value;
  // The handler runs before Refresh, so if it changes value again the label and targets still
  // match the final state.
  if (pressed) pressed(value);
  Refresh();
}

void NiceToggle::Refresh() {
  const StateSettings& set = value ? trueSet : falseSet;
  if (platform::Text* label = text.get()) {
    label->text = set.text;
    label->alignment = value ? platform::TextAnchor::MiddleLeft : platform::TextAnchor::MiddleRight;
  }
  backColor = set.backColor;
  textColor = set.textColor;
  position = TargetPosition();
}

void NiceToggle::Teleport() {
  if (backImage) backImage->color = backColor;
  if (text) text->color = textColor;
  p = position;
  if (centerRT) {
    glm::vec3 local = centerRT->transform().localPosition();
    centerRT->transform().SetLocalPosition(glm::vec3(position, local.y, local.z));
  }
}

void NiceToggle::Update() {
  const float dt = platform::engine().clock().deltaTime();
  if (backImage) backImage->color = Lerp(backImage->color, backColor, 5.0f * dt);
  if (text) text->color = Lerp(text->color, textColor, 5.0f * dt);
  // Covers a share of what is left: at dt 0.02 the knob moves a fifth of the way. The target is
  // then worked out again, so a resized track is followed from the next frame.
  p += (position - p) * 10.0f * dt;
  position = TargetPosition();
  if (centerRT) {
    glm::vec3 local = centerRT->transform().localPosition();
    centerRT->transform().SetLocalPosition(glm::vec3(p, local.y, local.z));
  }
}

THRONG_REFLECT(NiceToggle::StateSettings, "NiceToggle+StateSettings") {
  type.Field("text", &NiceToggle::StateSettings::text)
      .Field("textColor", &NiceToggle::StateSettings::textColor)
      .Field("backColor", &NiceToggle::StateSettings::backColor);
}

THRONG_REFLECT(NiceToggle, "NiceToggle", platform::Behaviour) {
  type.Field("centerImage", &NiceToggle::centerImage)
      .Field("centerRT", &NiceToggle::centerRT)
      .Field("backImage", &NiceToggle::backImage)
      .Field("backRT", &NiceToggle::backRT)
      .Field("text", &NiceToggle::text)
      .Field("trueSet", &NiceToggle::trueSet)
      .Field("falseSet", &NiceToggle::falseSet)
      .Field("offset", &NiceToggle::offset)
      .Field("value", &NiceToggle::value);
  type.Method("Press", &NiceToggle::Press);
}
