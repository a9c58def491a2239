// HideButton: the close control of the debug advert screen. Its image fills over HideTimer
// seconds of game time, and its button can be pressed only once the fill is complete; a press
// raises OnHideButtonClicked. Sits on an object with a Button and an Image.
#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace Vantora::Internal::DebugAds {

class HideButton : public platform::Behaviour {
 public:
  // Seconds until the control can be pressed.
  float HideTimer = 3;
  platform::Image* HideImage() const { return hideImage_.get(); }
  platform::Event<> OnHideButtonClicked;

  // Seconds of game time counted so far (stops at HideTimer).
  float elapsed() const { return _initialTimer; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void HideButtonClicked();

  float _initialTimer = 0;
  platform::Handle<platform::Button> _hideButton;
  platform::Handle<platform::Image> hideImage_;
};

}  // namespace Vantora::Internal::DebugAds
