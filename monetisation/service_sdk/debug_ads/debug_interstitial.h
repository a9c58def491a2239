// DebugInterstitial: the root behaviour of the debug advert screen ("Debug/DebugInterstitial"):
// a canvas above the game with a label saying which kind of advert it stands for and a close
// control (HideButton). OnInterstitialClosed(true) when the control is pressed, (false) from
// MarkInterstitialAsFail (a control of the screen that ends the advert as failed).
#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Text;
}

namespace Vantora::Internal::DebugAds {

class HideButton;

class DebugInterstitial : public platform::Behaviour {
 public:
  enum class InterstitialDebugType : int32_t { Interstitial = 0, RewardedVideo = 1 };

  platform::Event<bool> OnInterstitialClosed;

  // Puts the screen on top (its canvas's sorting order 10), wires the close control with
  // `timer` seconds and writes the label for the advert kind.
  void Initialize(float timer, InterstitialDebugType interstitialDebugType);
  void CloseInterstitial();       // OnInterstitialClosed(true)
  void MarkInterstitialAsFail();  // OnInterstitialClosed(false)

  HideButton* hideButton() const { return _hideButton.get(); }
  platform::Text* interstitialText() const { return _interstitialText.get(); }

 private:
  platform::Handle<HideButton> _hideButton;
  platform::Handle<platform::Text> _interstitialText;
};

}  // namespace Vantora::Internal::DebugAds
