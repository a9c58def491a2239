/*
 * Gives the rewarded button its look: one sprite and a pressable button when a video is available,
 * else another sprite, a blocked button and, if authored, an icon that turns in steps. The base
 * class calls the two availability hooks, at enabling and on later changes. Separately, a progress
 * image can drain from full to empty. The spin and the drain are tweens kept in handles, which
 * OnDisable kills. The registration at the end refuses unusable numbers as content is read.
 */
#include "monetisation/advertisement/rewarded_buttons/rewarded_button_switch_sprite.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "toolkit/core/float_text.h"

namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons {

void RewardedButtonSwitchSprite::OnEnable() {
  // The base call picks the look through one of the hooks, so the spin may already be running when
  // it returns.
  RewardedButton::OnEnable();
  if (platform::Image* progression = imageProgression.get())
    progression->gameObject().SetActive(showProgression);
  if (autoProgression) StartProgression(autoProgressionDuration);
}

void RewardedButtonSwitchSprite::OnDisable() {
  RewardedButton::OnDisable();
  // Cleared so that the next enabling hides the progress image again, unless autoProgression
  // restarts it.
  showProgression = false;
  progressionTween.Kill();
  progressionTween.Reset();
  StopSpin();
}

void RewardedButtonSwitchSprite::ShowProgression() {
  // The flag is kept apart from the image so that a call made while the button is disabled still
  // counts: the next OnEnable applies it.
  showProgression = true;
  if (platform::Image* progression = imageProgression.get())
    progression->gameObject().SetActive(true);
}

void RewardedButtonSwitchSprite::StartProgression(float _duration) {
  ShowProgression();
  platform::Image* progression = imageProgression.get();
  if (!progression) return;
  // A drain still running would go on writing its own fill amount over the new one, so it ends
  // before the fill is set back to 1.
  progressionTween.Kill();
  progression->SetFillAmount(1);
  platform::Handle<platform::Image> target(progression);
  // The fill falls evenly: with a duration of 10 it stands at 0.5 after 5 seconds. A negative or
  // NaN duration becomes 0.
  progressionTween = platform::engine()
                         .tweens()
                         .To(
                             progression, [target] { return target ? target->fillAmount() : 0.0f; },
                             [target](float v) {
                               if (platform::Image* i = target.get()) i->SetFillAmount(v);
                             },
                             0.0f, _duration > 0 ? _duration : 0.0f)
                         .SetEase(platform::Ease::Linear);
}

void RewardedButtonSwitchSprite::OnRewardedVideoAvailable() {
  if (platform::Image* icon = image.get()) icon->sprite = spriteVideoAvailable;
  if (platform::Button* b = button.get()) b->interactable = true;
  // The spin must end before the icon is set upright, or its next step would turn the icon away
  // again.
  StopSpin();
  SetIconAngle(0);
}

void RewardedButtonSwitchSprite::OnRewardedVideoNotAvailable() {
  if (platform::Image* icon = image.get()) icon->sprite = spriteVideoNotAvailable;
  if (platform::Button* b = button.get()) b->interactable = false;
  // A spin already under way is left alone, so a repeated report does not throw the icon back to
  // its first position.
  if (!rotateVideoNotAvailable || rotateTweener.IsActive()) return;
  platform::Image* icon = image.get();
  // A spin needs a turn of some length and at least one position; content refuses other values.
  if (!icon || !(rotateSpeed > 0) || rotateStep < 1) return;
  // Degrees between two positions: a rotateStep of 8 gives 45.
  const float step = 360.0f / static_cast<float>(rotateStep);
  const float turn = rotationDirection == RotationDirections::Right ? -360.0f : 360.0f;
  // The getter below hands this to the tween as its starting value, so each new spin begins at 0
  // and not where the last one stopped.
  spin_ = 0;
  platform::Handle<RewardedButtonSwitchSprite> self(this);
  // rotateSpeed is passed as the duration of one turn, so a larger value turns more slowly. The
  // incremental loops carry on from the last end value, 0 to 360 and then 360 to 720, so the angle
  // never jumps back.
  rotateTweener = platform::engine()
                      .tweens()
                      .To(
                          icon, [self] { return self ? self->spin_ : 0.0f; },
                          [self, step](float value) {
                            RewardedButtonSwitchSprite* s = self.get();
                            if (!s) return;
                            s->spin_ = value;
                            // Rounds down to a whole position, which makes the icon jump instead
                            // of glide. With a step of 45, a value of 100 gives 2 steps and 90
                            // degrees. Rounding goes towards minus infinity, so -100 gives -3
                            // steps and -135 degrees, and a spin to the right takes its first step
                            // as soon as it leaves 0.
                            s->SetIconAngle(step * std::floor(value / step));
                          },
                          turn, rotateSpeed)
                      .SetEase(platform::Ease::Linear)
                      .SetLoops(-1, platform::LoopType::Incremental);
}

void RewardedButtonSwitchSprite::SetIconAngle(float degrees) {
  if (platform::Image* icon = image.get())
    icon->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void RewardedButtonSwitchSprite::StopSpin() {
  // Once this has run the tweener is no longer active, which lets OnRewardedVideoNotAvailable
  // start a new spin.
  rotateTweener.Kill();
  rotateTweener.Reset();
}

}  // namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons

namespace {

using VantoraTools::OrlumManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite;

// Checks run while content is read; a refusal names the file and the field.
template <class Check>
void CheckAfterRead(platform::TypeBuilder<RewardedButtonSwitchSprite>& type, Check check) {
  // Takes the field registered last, so each call must directly follow the type.Field line it
  // belongs to; a field added in between would get the check instead.
  platform::FieldInfo& field = type.info().fields.back();
  auto read = std::move(field.fromJson);
  field.fromJson = [read = std::move(read), check](void* self, const platform::Json& value,
                                                   platform::LoadContext& context) {
    // The original reader runs first, because the check looks at the value stored in the object
    // and not at the JSON.
    read(self, value, context);
    check(*static_cast<const RewardedButtonSwitchSprite*>(self), context);
  };
}

}  // namespace

THRONG_REFLECT_ENUM(RewardedButtonSwitchSprite::RotationDirections,
                    "VantoraTools.OrlumManager.Advertisements.RewardedButtons."
                    "RewardedButtonSwitchSprite+RotationDirections",
                    "Right", "Left");

THRONG_REFLECT(RewardedButtonSwitchSprite,
               "VantoraTools.OrlumManager.Advertisements.RewardedButtons.RewardedButtonSwitchSprite",
               VantoraTools::OrlumManager::Advertisements::RewardedButtons::RewardedButton) {
  using platform::LoadContext;
  type.Field("button", &RewardedButtonSwitchSprite::button);
  type.Field("image", &RewardedButtonSwitchSprite::image);
  type.Field("spriteVideoAvailable", &RewardedButtonSwitchSprite::spriteVideoAvailable);
  type.Field("spriteVideoNotAvailable", &RewardedButtonSwitchSprite::spriteVideoNotAvailable);
  type.Field("rotateVideoNotAvailable", &RewardedButtonSwitchSprite::rotateVideoNotAvailable);
  type.Field("rotateSpeed", &RewardedButtonSwitchSprite::rotateSpeed);
  CheckAfterRead(type, [](const RewardedButtonSwitchSprite& self, const LoadContext& context) {
    // Written as a negation so that NaN is refused along with 0 and negative values.
    if (!(self.rotateSpeed > 0))
      context.Fail("seconds per turn must be above 0 (read " +
                   VantoraTools::Core::ShortestText(self.rotateSpeed) + ")");
  });
  type.Field("rotateStep", &RewardedButtonSwitchSprite::rotateStep);
  CheckAfterRead(type, [](const RewardedButtonSwitchSprite& self, const LoadContext& context) {
    if (self.rotateStep < 1)
      context.Fail("positions per turn must be at least 1 (read " +
                   std::to_string(self.rotateStep) + ")");
  });
  type.Field("rotationDirection", &RewardedButtonSwitchSprite::rotationDirection);
  type.Field("imageProgression", &RewardedButtonSwitchSprite::imageProgression);
  type.Field("autoProgression", &RewardedButtonSwitchSprite::autoProgression);
  type.Field("autoProgressionDuration", &RewardedButtonSwitchSprite::autoProgressionDuration);
  CheckAfterRead(type, [](const RewardedButtonSwitchSprite& self, const LoadContext& context) {
    // Unlike rotateSpeed, 0 is accepted here, as StartProgression can run with no duration.
    if (!(self.autoProgressionDuration >= 0))
      context.Fail("seconds must not be negative (read " +
                   VantoraTools::Core::ShortestText(self.autoProgressionDuration) + ")");
  });
  // Run-time state, set by ShowProgression and cleared by OnDisable, so it is kept out of the
  // saved content.
  type.Field("showProgression", &RewardedButtonSwitchSprite::showProgression).NotSerialised();
  type.Method("ShowProgression", &RewardedButtonSwitchSprite::ShowProgression);
  type.Method("StartProgression", &RewardedButtonSwitchSprite::StartProgression, {"_duration"});
}
