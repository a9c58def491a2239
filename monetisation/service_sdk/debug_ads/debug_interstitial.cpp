/*
 * Prepares the debug advert screen and turns its ending into one event with a success flag.
 * Initialize finds the close control and the label among the object's children, then links the
 * control's event to CloseInterstitial, which raises true. MarkInterstitialAsFail raises false by
 * the same event. Neither hides the screen itself.
 */
#include "monetisation/service_sdk/debug_ads/debug_interstitial.h"

#include <cstdio>
#include <string>

#include "monetisation/service_sdk/debug_ads/hide_button.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace Vantora::Internal::DebugAds {

namespace {
// The general number format: "3", "7", "2.5".
std::string General(float value) {
  // %g keeps up to six significant digits and drops trailing zeros, so 3.0 gives "3" and 2.5 gives
  // "2.5". The result fits easily in 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}
}  // namespace

void DebugInterstitial::Initialize(float timer, InterstitialDebugType interstitialDebugType) {
  if (auto* canvas = GetComponent<platform::Canvas>()) canvas->sortingOrder = 10;
  _hideButton = gameObject().GetComponentInChildren<HideButton>();
  _interstitialText = gameObject().GetComponentInChildren<platform::Text>();
  if (HideButton* button = _hideButton.get()) {
    button->OnHideButtonClicked.Add(this, &DebugInterstitial::CloseInterstitial);
    // Replaces the control's own default. HideButton reads HideTimer afresh in each Update, so the
    // value counts from the next one.
    button->HideTimer = timer;
  }
  platform::Text* label = _interstitialText.get();
  // The label is optional. The control is wired before this return, so a screen without a label
  // can still be closed.
  if (!label) return;
  switch (interstitialDebugType) {
    case InterstitialDebugType::Interstitial:
      label->text = "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : " +
                    General(timer) + "s";
      break;
    case InterstitialDebugType::RewardedVideo:
      label->text =
          "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : " +
          General(timer) + "s";
      break;
  }
}

void DebugInterstitial::CloseInterstitial() {
  OnInterstitialClosed.Invoke(true);
}

void DebugInterstitial::MarkInterstitialAsFail() {
  OnInterstitialClosed.Invoke(false);
}

}  // namespace Vantora::Internal::DebugAds

using Vantora::Internal::DebugAds::DebugInterstitial;

// The names stand in the order of the enumerators, 0 then 1, and must stay in step with them.
THRONG_REFLECT_ENUM(DebugInterstitial::InterstitialDebugType,
                    "Vantora.Internal.DebugAds.DebugInterstitial+InterstitialDebugType",
                    "Interstitial", "RewardedVideo");

THRONG_REFLECT(DebugInterstitial, "Vantora.Internal.DebugAds.DebugInterstitial",
               platform::Behaviour) {
  type.Method("CloseInterstitial", &DebugInterstitial::CloseInterstitial);
  type.Method("MarkInterstitialAsFail", &DebugInterstitial::MarkInterstitialAsFail);
}
