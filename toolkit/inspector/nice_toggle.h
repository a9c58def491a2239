// NiceToggle: an on/off switch whose knob slides along its track and whose colours fade between
// the two states' settings. Press() flips it and raises `pressed` with the new state;
// Initialize() sets a state at once, without the slide.
#pragma once

#include <functional>
#include <string>

#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

class NiceToggle : public platform::Behaviour {
 public:
  struct StateSettings {
    std::string text;
    platform::Color textColor = platform::Color::white();
    platform::Color backColor = platform::Color::white();
  };

  platform::Handle<platform::Image> centerImage;
  platform::Handle<platform::RectTransform> centerRT;
  platform::Handle<platform::Image> backImage;
  platform::Handle<platform::RectTransform> backRT;
  platform::Handle<platform::Text> text;
  StateSettings trueSet, falseSet;
  float offset = 20;
  std::function<void(bool)> pressed;
  bool value = false;
  platform::Color backColor, textColor;  // where the colours are heading
  float position = 0;                    // where the knob is heading
  float p = 0;                           // where the knob is

  void Initialize(bool pValue);
  void Press();
  void Refresh();
  void Teleport();

 protected:
  void Update() override;

 private:
  float TargetPosition() const;
};
