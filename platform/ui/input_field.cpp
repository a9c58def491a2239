/*
 * Edits a line of UTF-8 text and reports the changes. Typing, backspace, cancel and calls from
 * code all end in Set, which applies the limit, stores the text, refreshes the label and then
 * raises the change event. Focus runs from ActivateInputField, which remembers the text for a
 * cancel, to DeactivateInputField, which ends the edit. Typed characters pass Accepts first; text
 * set by code does not.
 */
#include "platform/ui/input_field.h"

#include "platform/reflection/type_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace platform {

namespace {
// Start of the last UTF-8 character of a non-empty text.
size_t LastCharacterStart(const std::string& s) {
  // Continuation bytes have the form 10xxxxxx, so stepping back over them finds the lead byte. An
  // empty text would make size() - 1 wrap around; OnBackspace rules that out.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
std::string Truncated(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only lead bytes are counted, and the cut falls before the first character beyond the limit,
    // so no character is split. With limit 2, "aéb" is cut before "b" and keeps 3 bytes.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == static_cast<size_t>(limit))
      return s.substr(0, i);
  }
  return s;
}
}  // namespace

void InputField::SetText(const std::string& value) {
  Set(value, true);
}
void InputField::SetTextWithoutNotify(const std::string& value) {
  Set(value, false);
}

void InputField::Set(std::string value, bool notify) {
  value = Truncated(value, characterLimit);
  // Compared after truncation, so a longer text that shrinks to the current one raises no event.
  if (value == text_) return;
  // Stored before the event goes out, so a listener that reads text() sees the new value.
  text_ = std::move(value);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) label->text = text_;
  if (Graphic* p = placeholder.get(); p && p->enabled() != text_.empty())
    p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again, or the deselection
  // after Enter, does not raise onEndEdit twice for one edit.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
  onSelect.Invoke(text_);
}

void InputField::OnDeselect(BaseEventData& eventData) {
  // The edit ends first, so onEndEdit comes before onDeselect.
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
  onDeselect.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  // Pressing a field that is still selected after Enter takes the focus back.
  if (hasSelection() && !focused_) ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {}

bool InputField::Accepts(char c, const std::string& current) const {
  switch (contentType) {
    case ContentType::IntegerNumber:
      return (c >= '0' && c <= '9') || (c == '-' && current.empty());
    // A minus is taken only as the first character and a point only once: typing "-1.5.2" into an
    // empty field leaves "-1.52".
    case ContentType::DecimalNumber:
      return (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
             (c == '.' && current.find('.') == std::string::npos);
    case ContentType::Standard:
    default:
      return c != '\n' && c != '\r';
  }
}

void InputField::OnTextInput(const std::string& characters) {
  if (!focused_ || readOnly) return;
  std::string next = text_;
  for (char c : characters) {
    // At the limit a new lead byte stops the input, but continuation bytes still pass, so the last
    // allowed character is completed.
    if (characterLimit > 0 && CharacterCount(next) >= static_cast<size_t>(characterLimit) &&
        (static_cast<unsigned char>(c) & 0xC0) != 0x80)
      break;
    if (Accepts(c, next)) next.push_back(c);  // the rules see the text as it grows
  }
  // The whole batch is set at once and raises at most one change event.
  Set(std::move(next), true);
}

void InputField::OnBackspace() {
  if (!focused_ || readOnly || text_.empty()) return;
  Set(text_.substr(0, LastCharacterStart(text_)), true);
}

void InputField::OnSubmit() {
  DeactivateInputField();
}

void InputField::OnCancel() {
  if (!focused_) return;
  // Restored while still focused, so onEndEdit carries the original text, after onValueChanged if
  // the text had changed.
  Set(original_, true);
  DeactivateInputField();
}

void InputField::OnEnable() {
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace platform

using platform::InputField;
// The values are spelled out because 1 is not used.
THRONG_REFLECT_ENUM_VALUES(InputField::ContentType, "platform.InputField+ContentType",
                           {"Standard", 0}, {"IntegerNumber", 2}, {"DecimalNumber", 3});
THRONG_REFLECT(InputField, "platform.InputField", platform::Selectable) {
  type.Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("contentType", &InputField::contentType)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("readOnly", &InputField::readOnly);
  // Authored and copied text is set without raising the event.
  type.Property<std::string>(
      "text", [](const InputField& f) { return f.text(); },
      [](InputField& f, std::string v) { f.SetTextWithoutNotify(v); });
  type.Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("onSelect", &InputField::onSelect)
      .Field("onDeselect", &InputField::onDeselect);
  type.Method("SetText", &InputField::SetText, {"value"});
  type.Method("ActivateInputField", &InputField::ActivateInputField);
  type.Method("DeactivateInputField", &InputField::DeactivateInputField);
}
