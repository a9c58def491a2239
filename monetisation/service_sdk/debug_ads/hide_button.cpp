/*
 * Holds the close button shut until HideTimer seconds of game time have passed, showing the
 * progress as the image's fill. Awake finds the button and image and starts the count at zero,
 * Update advances it, and a press is passed on as OnHideButtonClicked.
 */
#include "monetisation/service_sdk/debug_ads/hide_button.h"

#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Vantora::Internal::DebugAds {

void HideButton::Awake() {
  _hideButton = GetComponent<platform::Button>();
  hideImage_ = GetComponent<platform::Image>();
  _initialTimer = 0;
  if (platform::Image* image = hideImage_.get()) image->SetFillAmount(0);
  if (platform::Button* button = _hideButton.get())
    button->onClick.AddListener(this, &HideButton::HideButtonClicked);
}

void HideButton::Update() {
  // Tested before this frame's time is added, so the button opens one frame after the count is
  // full. With HideTimer 3, a count of 2.99 grows by 0.02 to 3.01, and the next Update opens it.
  if (platform::Button* button = _hideButton.get())
    button->interactable = _initialTimer >= HideTimer;
  if (_initialTimer < HideTimer) {
    _initialTimer += platform::engine().clock().deltaTime();
    if (platform::Image* image = hideImage_.get())
      image->SetFillAmount(HideTimer > 0 ? _initialTimer / HideTimer : 1);
  }
}

void HideButton::HideButtonClicked() {
  OnHideButtonClicked.Invoke();
}

}  // namespace Vantora::Internal::DebugAds

using Vantora::Internal::DebugAds::HideButton;

THRONG_REFLECT(HideButton, "Vantora.Internal.DebugAds.HideButton", platform::Behaviour) {
  type.Field("HideTimer", &HideButton::HideTimer);
}
