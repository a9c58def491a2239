// RewardedButtonSwitchSprite: the ready-made look of a rewarded button. While a video is
// available its icon shows spriteVideoAvailable and its button is interactive; otherwise the icon
// shows spriteVideoNotAvailable, the button is not interactive and, with rotateVideoNotAvailable,
// the icon jumps round a turn through rotateStep fixed positions every rotateSpeed seconds like a
// loading spinner. A fill image (imageProgression) can run a countdown, started by hand or, with
// autoProgression, whenever the button is enabled.
//
// The authored button and images belong to the button's own object tree; the tweens run on them
// and stop when the button is disabled. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "monetisation/advertisement/rewarded_buttons/rewarded_button.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons {

class RewardedButtonSwitchSprite : public RewardedButton {
 public:
  enum class RotationDirections : int32_t { Right = 0, Left = 1 };

  // --- Authored ---
  platform::Handle<platform::Button> button;
  platform::Handle<platform::Image> image;
  std::string spriteVideoAvailable;
  std::string spriteVideoNotAvailable;
  bool rotateVideoNotAvailable = false;
  float rotateSpeed = 1.0f;  // seconds per turn
  int32_t rotateStep = 8;    // positions per turn
  RotationDirections rotationDirection = RotationDirections::Right;
  platform::Handle<platform::Image> imageProgression;
  bool autoProgression = false;
  float autoProgressionDuration = 3.0f;

  // --- State ---
  platform::TweenHandle rotateTweener;
  platform::TweenHandle progressionTween;
  bool showProgression = false;

  // Shows the countdown image.
  void ShowProgression();
  // Fills the countdown image and empties it linearly over `_duration` seconds of game time.
  void StartProgression(float _duration);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRewardedVideoAvailable() override;
  void OnRewardedVideoNotAvailable() override;

 private:
  THRONG_REFLECT_FRIEND;
  void SetIconAngle(float degrees);
  void StopSpin();
  // The spin's running value (degrees, growing past a turn).
  float spin_ = 0;
};

}  // namespace VantoraTools::OrlumManager::Advertisements::RewardedButtons
