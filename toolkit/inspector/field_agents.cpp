/*
 * Binds each kind of input control to a JSON value in both directions. Load prepares the control
 * and hooks its listeners, which turn the user's input into a value of the field's kind and pass
 * it to Edit. For sliders, counters and text fields, Tick carries the live value back to the
 * control, and sliders and text fields skip this while the user is handling them. A vector is made
 * of linked text fields whose edits are gathered into one array. Linked agents need their value
 * set before Load, because the text and vector kinds read it there to decide how they work.
 */
#include "toolkit/inspector/field_agents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "toolkit/inspector/nice_toggle.h"

namespace VantoraTools::Scrutor {
namespace {

// Anything but a number, null included, counts as 0, so callers need no check of their own.
float AsFloat(const platform::Json& value) {
  return value.is_number() ? value.get<float>() : 0.0f;
}

// Where v lies between a and b, as 0 to 1: with 0 and 360, 90 gives 0.25 and 400 is held at 1. An
// empty range gives 0 instead of dividing by zero.
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

}  // namespace

// ---- Slider -------------------------------------------------------------------------------------

void SliderAgent::Load(float pMin, float pMax) {
  Agent::Load();
  range = glm::vec2(pMin, pMax);
  if (platform::Slider* s = slider.get()) {
    // The old listener goes first and the new one is added last, so setting the limits and the
    // start value cannot reach Edit and change the field.
    s->onValueChanged.RemoveAllListeners();
    s->SetMinValue(0.0f);
    s->SetMaxValue(1.0f);
    s->SetValueWithoutNotify(0.0f);
    s->onValueChanged.AddListener([this](float position) {
      // The slider itself runs from 0 to 1 whatever the range is: position 0.25 in a range of 0 to
      // 360 edits the field to 90.
      Edit(platform::Json(range.x + (range.y - range.x) * position));
    });
  }
  if (minText) minText->text = Text(platform::Json(pMin));
  if (maxText) maxText->text = Text(platform::Json(pMax));
  // Cleared first so that a second Load does not stack callbacks. This also drops callbacks added
  // from outside, so those must be added after Load.
  onEdit.clear();
  onEdit.push_back([this] {
    if (currentText) currentText->text = Text(value);
  });
}

void SliderAgent::Tick() {
  // While a finger holds the slider the field is not read back, or the handle would be pulled away
  // from the finger.
  if (Valid() && !pointed) {
    const platform::Json current = Value();
    if (current.is_number()) {
      if (platform::Slider* s = slider.get()) s->SetValue(InverseLerp(range.x, range.y, AsFloat(current)));
      if (currentText) currentText->text = Text(Value());
    }
  }
  // Runs without a valid target as well, since the base class deals with a target that is gone.
  Agent::Tick();
}

// ---- Counter ------------------------------------------------------------------------------------

void CounterAgent::Load(float pStep) {
  Agent::Load();
  step = pStep;
  // The signs are added here, so pStep should be positive: 0.25 labels the buttons "-0.25" and
  // "+0.25".
  if (backwardText) backwardText->text = "-" + Text(platform::Json(pStep));
  if (forwardText) forwardText->text = "+" + Text(platform::Json(pStep));
  onEdit.clear();
  onEdit.push_back([this] {
    if (currentText) currentText->text = Text(value);
  });
  if (platform::Button* b = backwardButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this] { Step(-1.0f); });
  }
  if (platform::Button* f = forwardButton.get()) {
    f->onClick.RemoveAllListeners();
    f->onClick.AddListener([this] { Step(1.0f); });
  }
}

// Starts from the live value, not from the shown text, and keeps its kind, so an integer field
// receives an integer. Values that are not numbers, null included, are left alone.
void CounterAgent::Step(float pSign) {
  const platform::Json current = Value();
  if (current.is_number_integer()) {
    // An integer moves by the step rounded to a whole number, so a step of 0.25 becomes 0 and
    // leaves it unchanged.
    const int64_t whole = static_cast<int64_t>(std::nearbyint(step));
    Edit(platform::Json(current.get<int64_t>() + static_cast<int64_t>(pSign) * whole));
  } else if (current.is_number_float()) {
    Edit(platform::Json(current.get<float>() + pSign * step));
  }
}

void CounterAgent::Tick() {
  if (Valid() && currentText) currentText->text = Text(Value());
  Agent::Tick();
}

// ---- Text field ---------------------------------------------------------------------------------

bool InputFieldAgent::Parse(const std::string& text, const platform::Json& kind,
                            platform::Json& out, std::string& error) {
  // A text takes whatever was typed, the empty string included, so this kind cannot fail.
  if (kind.is_string()) {
    out = text;
    return true;
  }
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // Must come before the is_number test below, which is true for integers as well.
  if (kind.is_number_integer()) {
    int32_t number = 0;
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character it
    // cannot use. "12a" therefore leaves `at` short of `end` and is refused below.
    auto [at, ec] = std::from_chars(begin, end, number);
    // Tested before the general failure, which would also match but give the less exact message.
    // "3000000000" ends here.
    if (ec == std::errc::result_out_of_range) {
      error = "'" + text + "' is outside the range of a 32-bit integer";
      return false;
    }
    if (ec != std::errc() || at != end || text.empty()) {
      error = "'" + text + "' is not a whole number";
      return false;
    }
    out = number;
    return true;
  }
  if (kind.is_number()) {
    // The same in every locale: a point before the fraction.
    float number = 0;
    auto [at, ec] = std::from_chars(begin, end, number);
    // from_chars reads "inf" and "nan" without an error, so the finite test is what keeps them out
    // of the field.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(number))) {
      error = "'" + text + "' is outside the range of a float";
      return false;
    }
    if (ec != std::errc() || at != end || text.empty()) {
      error = "'" + text + "' is not a number";
      return false;
    }
    out = number;
    return true;
  }
  // Booleans, arrays, objects and null end up here.
  error = "a value of this kind cannot be typed";
  return false;
}

// Checks the text on screen, which can differ from `value` because InputEdit drops a text that
// does not parse. MethodAgent::Execute relies on this before it calls the method. Without an input
// the held value's own text is checked.
bool InputFieldAgent::TextParses(std::string& error) const {
  platform::Json ignored;
  const platform::InputField* field = input.get();
  return Parse(field ? field->text() : Text(value), link, ignored, error);
}

void InputFieldAgent::Load() {
  Agent::Load();
  // The kind is fixed here until the next Load; Parse and the content type below both follow it.
  link = Value();
  if (platform::InputField* field = input.get()) {
    field->onEndEdit.RemoveAllListeners();
    field->onSelect.RemoveAllListeners();
    field->onDeselect.RemoveAllListeners();
    field->onEndEdit.AddListener([this](const std::string&) { InputEdit(); });
    field->onSelect.AddListener([this](const std::string&) { Select(); });
    field->onDeselect.AddListener([this](const std::string&) { Deselect(); });
    field->contentType = link.is_number_integer() ? platform::InputField::ContentType::IntegerNumber
                         : link.is_number()       ? platform::InputField::ContentType::DecimalNumber
                                                  : platform::InputField::ContentType::Standard;
    field->SetTextWithoutNotify(Text(link));
  }
}

// A text that does not parse is dropped and the last good value stays. On a bound field, Tick puts
// the live value back once the input is no longer selected.
void InputFieldAgent::InputEdit() {
  const platform::InputField* field = input.get();
  if (!field) return;
  platform::Json result;
  std::string error;
  if (Parse(field->text(), link, result, error)) Edit(result);
}

void InputFieldAgent::Tick() {
  // Refreshing a selected input would overwrite what the user is typing.
  if (Valid() && !selected) {
    if (platform::InputField* field = input.get()) {
      const std::string shown = Text(Value());
      if (field->text() != shown) field->SetTextWithoutNotify(shown);
    }
  }
  Agent::Tick();
}

// ---- Toggle -------------------------------------------------------------------------------------

void ToggleAgent::Load() {
  Agent::Load();
  if (NiceToggle* toggle = niceToggle.get()) {
    // A linked toggle has no target to read from; MethodAgent::Load sets its state instead.
    if (Valid()) {
      const platform::Json current = Value();
      if (current.is_boolean()) toggle->Initialize(current.get<bool>());
    }
    // A single callback and not a list, so loading again replaces it.
    toggle->pressed = [this](bool state) { Edit(platform::Json(state)); };
  }
}

// ---- Drop-down ----------------------------------------------------------------------------------

void DropAgent::SetType(const platform::EnumInfo* pType) {
  type = pType;
  values.clear();
  if (type) {
    values = type->values;
    // The order matters: an option's index in the drop-down is also its index in `values`.
    std::sort(values.begin(), values.end());
  }
}

void DropAgent::Load() {
  Agent::Load();
  platform::Dropdown* drop = dropdown.get();
  if (drop) drop->ClearOptions();
  // Without a target, `type` and `values` stay as SetType left them, so a linked agent needs
  // SetType before Load.
  if (Valid()) {
    if (const platform::FieldInfo* info = Field())
      SetType(platform::TypeRegistry::Global().FindEnum(info->typeName));
  }
  if (drop && type && !values.empty()) {
    std::vector<std::string> names;
    for (int64_t v : values) names.emplace_back(type->NameOf(v));
    drop->AddOptions(names);
    drop->onValueChanged.RemoveAllListeners();
    drop->onValueChanged.AddListener([this](int) { DropEdit(); });
  }
  // Makes the list 100 units high per option: three options give 300, and no type gives 0.
  if (platform::RectTransform* list = content.get())
    list->SetSizeDelta(glm::vec2(list->sizeDelta().x,
                                 type ? static_cast<float>(values.size()) * 100.0f : 0.0f));
}

void DropAgent::DropEdit() {
  const platform::Dropdown* drop = dropdown.get();
  // An index outside the list would read past the end of `values`.
  if (!drop || !type || drop->value() < 0 || drop->value() >= static_cast<int>(values.size()))
    return;
  // An enumeration travels as the name of its value, not as its number.
  Edit(platform::Json(std::string(type->NameOf(values[static_cast<size_t>(drop->value())]))));
}

// ---- Vector -------------------------------------------------------------------------------------

void VectorAgent::Clear() {
  // Hides all the inputs; Load then shows as many as the vector has components, so a 2D vector
  // leaves the third hidden.
  for (auto& in : inputs)
    if (in) in->gameObject().SetActive(false);
  x = y = z = 0;
}

void VectorAgent::Load() {
  Clear();
  Agent::Load();
  const platform::Json current = Value();
  // Values other than arrays of two or three entries leave the control without visible inputs.
  if (!current.is_array() || (current.size() != 2 && current.size() != 3)) return;
  count = static_cast<int>(current.size());
  for (int i = 0; i < count && i < static_cast<int>(inputs.size()); ++i) {
    InputFieldAgent* in = inputs[static_cast<size_t>(i)].get();
    if (!in) continue;
    in->gameObject().SetActive(true);
    // Goes through float so that a component stored as a whole number still gets an input that
    // accepts fractions.
    const float component = current[static_cast<size_t>(i)].get<float>();
    // Value, link and callback are set before the input's Load, which takes the kind of its text
    // from the value.
    in->value = component;
    in->linked = true;
    in->onEdit.push_back([this] { Compile(); });
    in->Load();
    if (in->input) in->input->SetTextWithoutNotify(Text(platform::Json(component)));
  }
  x = current[0].get<float>();
  y = current[1].get<float>();
  z = count == 3 ? current[2].get<float>() : 0.0f;
}

// Called when one component is edited, but rebuilds the whole vector from what all the inputs
// hold: with 1, 2, 3 shown, changing the second to 5 sends [1, 5, 3]. A missing input counts as 0.
void VectorAgent::Compile() {
  auto held = [&](size_t i) {
    return i < inputs.size() && inputs[i] ? AsFloat(inputs[i]->value) : 0.0f;
  };
  x = held(0);
  y = held(1);
  if (inputs.size() > 2 && inputs[2] && inputs[2]->gameObject().activeSelf()) z = held(2);
  // The array must have as many entries as the field had at Load.
  if (count == 3)
    Edit(platform::Json::array({x, y, z}));
  else
    Edit(platform::Json::array({x, y}));
}

}  // namespace VantoraTools::Scrutor

THRONG_REFLECT(VantoraTools::Scrutor::SliderAgent, "VantoraTools.Scrutor.SliderAgent",
               VantoraTools::Scrutor::Agent) {
  using VantoraTools::Scrutor::SliderAgent;
  // The range and the pointer state are not registered: the first comes from Load's arguments, the
  // second lasts only as long as a touch.
  type.Field("currentText", &SliderAgent::currentText)
      .Field("minText", &SliderAgent::minText)
      .Field("maxText", &SliderAgent::maxText)
      .Field("slider", &SliderAgent::slider);
  type.Method("PointerDown", &SliderAgent::PointerDown);
  type.Method("PointerUp", &SliderAgent::PointerUp);
}

THRONG_REFLECT(VantoraTools::Scrutor::SliderAgentPointer,
               "VantoraTools.Scrutor.SliderAgentPointer", platform::Behaviour) {
  // Leads from the slider's object back to its agent; while it is empty, touches are ignored.
  type.Field("agent", &VantoraTools::Scrutor::SliderAgentPointer::agent);
}

THRONG_REFLECT(VantoraTools::Scrutor::CounterAgent, "VantoraTools.Scrutor.CounterAgent",
               VantoraTools::Scrutor::Agent) {
  using VantoraTools::Scrutor::CounterAgent;
  type.Field("backwardButton", &CounterAgent::backwardButton)
      .Field("forwardButton", &CounterAgent::forwardButton)
      .Field("backwardText", &CounterAgent::backwardText)
      .Field("forwardText", &CounterAgent::forwardText)
      .Field("currentText", &CounterAgent::currentText);
}

THRONG_REFLECT(VantoraTools::Scrutor::InputFieldAgent, "VantoraTools.Scrutor.InputFieldAgent",
               VantoraTools::Scrutor::Agent) {
  using VantoraTools::Scrutor::InputFieldAgent;
  type.Field("input", &InputFieldAgent::input);
  type.Method("InputEdit", &InputFieldAgent::InputEdit);
  type.Method("Select", &InputFieldAgent::Select);
  type.Method("Deselect", &InputFieldAgent::Deselect);
}

THRONG_REFLECT(VantoraTools::Scrutor::ToggleAgent, "VantoraTools.Scrutor.ToggleAgent",
               VantoraTools::Scrutor::Agent) {
  using VantoraTools::Scrutor::ToggleAgent;
  type.Field("back", &ToggleAgent::back).Field("niceToggle", &ToggleAgent::niceToggle);
}

THRONG_REFLECT(VantoraTools::Scrutor::DropAgent, "VantoraTools.Scrutor.DropAgent",
               VantoraTools::Scrutor::Agent) {
  using VantoraTools::Scrutor::DropAgent;
  // `type` and `values` are left out because SetType works them out at run time.
  type.Field("dropdown", &DropAgent::dropdown).Field("content", &DropAgent::content);
  type.Method("DropEdit", &DropAgent::DropEdit);
}

THRONG_REFLECT(VantoraTools::Scrutor::VectorAgent, "VantoraTools.Scrutor.VectorAgent",
               VantoraTools::Scrutor::Agent) {
  using VantoraTools::Scrutor::VectorAgent;
  type.Field("inputs", &VectorAgent::inputs).Field("count", &VectorAgent::count);
}
