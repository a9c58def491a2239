// ButtonYesNoRewarded: an accept-or-refuse offer of a rewarded video. The refuse side (the group
// noButtonCanvasGroup) stays invisible and ignores input for the first noButtonDelay seconds of
// real time after the offer is enabled (the game's time scale does not slow the delay), then fades
// in over 0.25 s of game time and takes input. The accept side is typically a rewarded button
// whose authored events call OnClickYesBeforeRewarded and OnClickYesAfterRewarded; the three
// authored events carry the choice to the game. Main thread only.
#pragma once

#include "monetisation/advertisement/rewarded_buttons/rewarded_button.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/tween/tween.h"

namespace platform {
class CanvasGroup;
}

namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons {

class ButtonYesNoRewarded : public platform::Behaviour {
 public:
  // --- Authored ---
  platform::Handle<platform::CanvasGroup> noButtonCanvasGroup;
  float noButtonDelay = 1.0f;  // seconds of real time
  platform::AuthoredEvent<> OnNo;
  platform::AuthoredEvent<> OnYesBeforeRewarded;
  ClickAfterRewardedEvent OnYesAfterRewarded;

  void OnClickNo();
  void OnClickYesBeforeRewarded();
  void OnClickYesAfterRewarded(bool _value);

  static constexpr float kFadeDuration = 0.25f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  THRONG_REFLECT_FRIEND;
  platform::Routine ShowNoButtonLater();

  platform::RoutineHandle delay_;
  platform::TweenHandle fade_;
};

}  // namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons
