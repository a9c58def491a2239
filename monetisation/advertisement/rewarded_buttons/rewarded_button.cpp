/*
 * Keeps a button's look in step with advert availability while it is enabled, and turns a click
 * into a rewarded request. OnEnable sets the look once, records the offer and connects to both
 * change events; OnDisable cuts these connections.
 */
#include "monetisation/advertisement/rewarded_buttons/rewarded_button.h"

#include "monetisation/advertisement/advertisement.h"
#include "platform/reflection/type_registry.h"

namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons {

void RewardedButton::OnEnable() {
  Advertisement* ads = Advertisement::Instance();
  // Without a manager the button looks unavailable and connects to nothing, so it can only recover
  // at its next enabling.
  if (!ads) {
    OnRewardedVideoNotAvailable();
    return;
  }
  // The events report changes only, so the present state has to be read here.
  if (ads->IsRewardedVideoAvailable())
    OnRewardedVideoAvailable();
  else
    OnRewardedVideoNotAvailable();
  ads->ProposeRewardedVideo(rewardedPlacement);
  available_ = ads->OnRewardedVideoAvailable.Connect([this] { OnRewardedVideoAvailable(); });
  notAvailable_ =
      ads->OnRewardedVideoNotAvailable.Connect([this] { OnRewardedVideoNotAvailable(); });
}

void RewardedButton::OnDisable() {
  available_.Disconnect();
  notAvailable_.Disconnect();
}

void RewardedButton::OnClick() {
  OnClickBeforeRewarded.Invoke();
  Advertisement* ads = Advertisement::Instance();
  // Asked after the first event, so the answer includes whatever its listeners changed. On this
  // return OnClickAfterRewarded is not raised.
  if (!ads || !ads->IsRewardedVideoAvailable()) return;
  // The callback may run long after this click. OnDisable does not cancel it.
  platform::Handle<RewardedButton> self(this);
  ads->ShowRewardedVideo(rewardedPlacement, [self](bool value) {
    if (RewardedButton* button = self.get()) button->OnClickAfterRewarded.Invoke(value);
  });
}

}  // namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons

THRONG_REFLECT(VantoraTools::OrlumManager::Advertisements::RewardedButtons::RewardedButton,
               "VantoraTools.OrlumManager.Advertisements.RewardedButtons.RewardedButton",
               platform::Behaviour) {
  using VantoraTools::OrlumManager::Advertisements::RewardedButtons::RewardedButton;
  type.Field("rewardedPlacement", &RewardedButton::rewardedPlacement);
  type.Field("OnClickBeforeRewarded", &RewardedButton::OnClickBeforeRewarded);
  type.Field("OnClickAfterRewarded", &RewardedButton::OnClickAfterRewarded);
  type.Method("OnClick", &RewardedButton::OnClick);
  type.Method("DebugOnRewardedVideoAvailable", &RewardedButton::DebugOnRewardedVideoAvailable)
      .Private();
  type.Method("DebugOnRewardedVideoNotAvailable",
              &RewardedButton::DebugOnRewardedVideoNotAvailable)
      .Private();
}
