/*
 * Holds back the refuse side of an offer, then reveals it, and forwards each click to its authored
 * event. OnEnable hides the group and starts the waiting routine, which creates the fade once the
 * delay is over. OnDisable ends the fade, so the next enabling starts again from a hidden group.
 * The registration at the end also checks the delay while content is read.
 */
#include "monetisation/advertisement/rewarded_buttons/button_yes_no_rewarded.h"

#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/canvas_group.h"
#include "toolkit/core/float_text.h"

namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons {

void ButtonYesNoRewarded::OnEnable() {
  fade_.Kill();
  if (platform::CanvasGroup* group = noButtonCanvasGroup.get()) {
    group->interactable = false;
    group->blocksRaycasts = false;
    group->alpha = 0;
  }
  delay_ = StartCoroutine(ShowNoButtonLater());
}

void ButtonYesNoRewarded::OnDisable() {
  // The engine stops this object's routines; the fade is stopped here.
  fade_.Kill();
  fade_.Reset();
}

platform::Routine ButtonYesNoRewarded::ShowNoButtonLater() {
  co_await platform::WaitForSecondsRealtime{noButtonDelay};
  // Resolved after the wait, not before it, because the group may have been destroyed in the
  // meantime.
  platform::CanvasGroup* group = noButtonCanvasGroup.get();
  if (!group) co_return;
  // Input is switched on before the fade starts, so the group can already be pressed while it is
  // still nearly invisible.
  group->interactable = true;
  group->blocksRaycasts = true;
  // The tween outlives this routine, so its lambdas hold a handle, not the raw pointer. If the
  // group is gone, the getter answers the end value 1 and the setter does nothing.
  platform::Handle<platform::CanvasGroup> target(group);
  fade_ = platform::engine()
              .tweens()
              .To(
                  group, [target] { return target ? target->alpha : 1.0f; },
                  [target](float a) {
                    if (platform::CanvasGroup* g = target.get()) g->alpha = a;
                  },
                  1.0f, kFadeDuration)
              .SetEase(platform::Ease::Linear);
}

void ButtonYesNoRewarded::OnClickNo() {
  OnNo.Invoke();
}

void ButtonYesNoRewarded::OnClickYesBeforeRewarded() {
  OnYesBeforeRewarded.Invoke();
}

void ButtonYesNoRewarded::OnClickYesAfterRewarded(bool _value) {
  OnYesAfterRewarded.Invoke(_value);
}

}  // namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons

THRONG_REFLECT(VantoraTools::OrlumManager::Advertisements::RewardedButtons::ButtonYesNoRewarded,
               "VantoraTools.OrlumManager.Advertisements.RewardedButtons.ButtonYesNoRewarded",
               platform::Behaviour) {
  using VantoraTools::OrlumManager::Advertisements::RewardedButtons::ButtonYesNoRewarded;
  type.Field("noButtonCanvasGroup", &ButtonYesNoRewarded::noButtonCanvasGroup);
  type.Field("noButtonDelay", &ButtonYesNoRewarded::noButtonDelay);
  // This is the field registered last, so the block must stay directly below the registration of
  // noButtonDelay. Its reader is wrapped: the old one stores the value, then the check looks at
  // it.
  platform::FieldInfo& field = type.info().fields.back();
  auto read = std::move(field.fromJson);
  field.fromJson = [read = std::move(read)](void* self, const platform::Json& value,
                                            platform::LoadContext& context) {
    read(self, value, context);
    const float delay = static_cast<const ButtonYesNoRewarded*>(self)->noButtonDelay;
    // The negated form also refuses NaN, for which every ordered comparison is false; a delay of 0
    // passes.
    if (!(delay >= 0))
      context.Fail("seconds must not be negative (read " +
                   VantoraTools::Core::ShortestText(delay) + ")");
  };
  type.Field("OnNo", &ButtonYesNoRewarded::OnNo);
  type.Field("OnYesBeforeRewarded", &ButtonYesNoRewarded::OnYesBeforeRewarded);
  type.Field("OnYesAfterRewarded", &ButtonYesNoRewarded::OnYesAfterRewarded);
  type.Method("OnClickNo", &ButtonYesNoRewarded::OnClickNo);
  type.Method("OnClickYesBeforeRewarded", &ButtonYesNoRewarded::OnClickYesBeforeRewarded);
  type.Method("OnClickYesAfterRewarded", &ButtonYesNoRewarded::OnClickYesAfterRewarded,
              {"_value"});
}
