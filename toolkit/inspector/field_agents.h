// The inspector's controls for fields, one kind per value type (the panel picks the kind, see
// ScrutorGUI::Agent): a slider for a number with a range, a counter for a number with a step, a
// text field for other numbers and texts, a toggle for a flag, a drop-down for an enumeration and
// a vector of text fields for a 2D or 3D vector.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/pointer_events.h"
#include "toolkit/inspector/agent.h"

namespace platform {
class Dropdown;
class InputField;
class Slider;
struct EnumInfo;
}  // namespace platform

class NiceToggle;

namespace VantoraTools::Scrutor {

class SliderAgent : public Agent {
 public:
  platform::Handle<platform::Text> currentText, minText, maxText;
  platform::Handle<platform::Slider> slider;
  glm::vec2 range{0, 1};
  bool pointed = false;  // the finger is on the slider: the frame's refresh leaves it alone

  using Agent::Load;  // the plain one stays callable beside this one
  void Load(float pMin, float pMax);
  void Tick() override;
  void PointerDown() { pointed = true; }
  void PointerUp() { pointed = false; }
};

// On the slider of a SliderAgent: tells the agent when the finger is on it.
class SliderAgentPointer : public platform::Behaviour,
                           public platform::IPointerDownHandler,
                           public platform::IPointerUpHandler {
 public:
  platform::Handle<SliderAgent> agent;
  void OnPointerDown(platform::PointerEventData&) override {
    if (agent) agent->PointerDown();
  }
  void OnPointerUp(platform::PointerEventData&) override {
    if (agent) agent->PointerUp();
  }
};

class CounterAgent : public Agent {
 public:
  platform::Handle<platform::Button> backwardButton, forwardButton;
  platform::Handle<platform::Text> backwardText, forwardText, currentText;
  float step = 1;

  using Agent::Load;
  void Load(float pStep);
  void Tick() override;
  void Step(float pSign);
};

class InputFieldAgent : public Agent {
 public:
  platform::Handle<platform::InputField> input;
  bool selected = false;
  platform::Json link;  // its kind decides how the text is read

  void Load() override;
  void Tick() override;
  void InputEdit();
  void Select() { selected = true; }
  void Deselect() { selected = false; }

  // Reads `text` as a value of the same kind as `kind` (an integer, a float or a text); false
  // with `error` saying why when it does not fit.
  static bool Parse(const std::string& text, const platform::Json& kind, platform::Json& out,
                    std::string& error);
  // Whether the input's current text reads as its kind; `error` says why not.
  bool TextParses(std::string& error) const;
};

class ToggleAgent : public Agent {
 public:
  platform::Handle<platform::Image> back;
  platform::Handle<NiceToggle> niceToggle;

  void Load() override;
};

class DropAgent : public Agent {
 public:
  platform::Handle<platform::Dropdown> dropdown;
  platform::Handle<platform::RectTransform> content;
  const platform::EnumInfo* type = nullptr;
  std::vector<int64_t> values;  // of `type`, ascending

  void Load() override;
  void DropEdit();
  // `type` and `values` for an enumeration, given by its registered full name.
  void SetType(const platform::EnumInfo* pType);
};

class VectorAgent : public Agent {
 public:
  std::vector<platform::Handle<InputFieldAgent>> inputs;  // three
  float x = 0, y = 0, z = 0;
  int count = 2;

  void Load() override;
  void Clear();
  void Compile();
};

}  // namespace VantoraTools::Scrutor
