// A one-line text entry. It gains the focus when it is selected (a press on it) and loses it when
// deselected (a press elsewhere), on Enter and on Escape (which restores the text it had when the
// focus came). Keyboard input reaches it through the event system while it has the focus.
// Events: onSelect and onDeselect with the text when the focus comes and goes, onValueChanged on
// every change of the text, onEndEdit with the text when an edit ends (the focus goes).
#pragma once

#include <string>

#include "platform/ui/authored_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Text;
class Graphic;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  enum class ContentType : int32_t { Standard = 0, IntegerNumber = 2, DecimalNumber = 3 };

  Handle<Text> textComponent;   // shows the text
  Handle<Graphic> placeholder;  // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0: no limit
  bool readOnly = false;
  AuthoredEvent<std::string> onValueChanged;
  AuthoredEvent<std::string> onEndEdit;
  AuthoredEvent<std::string> onSelect;
  AuthoredEvent<std::string> onDeselect;

  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changes; characters the content type refuses are kept
  // (code may set any text) but the limit applies.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnTextInput(const std::string& characters) override;
  void OnBackspace() override;
  void OnSubmit() override;
  void OnCancel() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string value, bool notify);
  void UpdateLabel();
  bool Accepts(char c, const std::string& current) const;
  std::string text_;
  std::string original_;
  bool focused_ = false;
};

}  // namespace platform
