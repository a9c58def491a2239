// RewardedButton: a button that offers a rewarded video and reports its outcome. While enabled it
// shows whether a video is available (the two abstract hooks, so a subclass decides the look) and
// follows every change of the advert pacing's availability; every enabling counts as one offer
// for its placement. Its click (OnClick, wired to the button's click) raises OnClickBeforeRewarded
// and, when a video is available, shows it and raises OnClickAfterRewarded with the outcome
// (true = reward earned). A game wires the two authored events to what the reward grants.
//
// The outcome is never delivered to a button that was destroyed meanwhile. Main thread only.
#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/ui/authored_event.h"

namespace VantoraTools::OrlumManager::Advertisements {

// An authored event with one bool: the outcome of a rewarded video.
using ClickAfterRewardedEvent = platform::AuthoredEvent<bool>;

namespace RewardedButtons {

class RewardedButton : public platform::Behaviour {
 public:
  // --- Authored ---
  std::string rewardedPlacement = "Undefined";
  platform::AuthoredEvent<> OnClickBeforeRewarded;
  ClickAfterRewardedEvent OnClickAfterRewarded;

  // Bound to the button's click.
  virtual void OnClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // How the button shows that a video is (not) available.
  virtual void OnRewardedVideoAvailable() = 0;
  virtual void OnRewardedVideoNotAvailable() = 0;

 private:
  THRONG_REFLECT_FRIEND;
  // Call the two hooks directly, to try the looks without adverts.
  void DebugOnRewardedVideoAvailable() { OnRewardedVideoAvailable(); }
  void DebugOnRewardedVideoNotAvailable() { OnRewardedVideoNotAvailable(); }

  platform::ScopedConnection available_;
  platform::ScopedConnection notAvailable_;
};

}  // namespace RewardedButtons
}  // namespace VantoraTools::OrlumManager::Advertisements
