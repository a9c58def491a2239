// A drop-down list: options, the selected option's index (value) and onValueChanged on every
// change of it. A click opens the list: a child "Dropdown List" canvas drawn over everything, one
// item per option (an image, a label and a hit area) stacked below the control, and a full-screen
// "Blocker" under it that closes the list when pressed outside. Choosing an item sets the value
// and closes the list. The caption shows the selected option.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/authored_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // sprite name, may be empty
    bool operator==(const OptionData&) const = default;
  };

  std::vector<OptionData> options;
  Handle<Text> captionText;
  Handle<Image> captionImage;
  // Height of one item of the open list; 0 uses the control's own height.
  float itemHeight = 0;
  AuthoredEvent<int> onValueChanged;

  int value() const { return value_; }
  // Clamped to the options; raises onValueChanged when it changes. Nothing happens without
  // options or when the value is already selected.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);
  // No options and value 0 (without a notification).
  void ClearOptions();
  // Writes the selected option to the caption.
  void RefreshShownValue();

  // --- The open list ---
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The list's item objects while open (for tests and the renderer), in option order.
  const std::vector<Handle<SceneObject>>& listItems() const { return items_; }
  // What an item's click does.
  void OnSelectItem(int index);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int index, bool notify);
  int value_ = 0;
  Handle<SceneObject> list_;
  Handle<SceneObject> blocker_;
  std::vector<Handle<SceneObject>> items_;
};

// Pieces of an open drop-down list; made and destroyed by the drop-down. Each takes the press
// itself, so that the click comes back to it rather than to the control above.
class DropdownItem : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
 public:
  Handle<Dropdown> owner;
  int index = 0;
  void OnPointerDown(PointerEventData&) override {}
  void OnPointerClick(PointerEventData& eventData) override;
};
class DropdownBlocker : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
 public:
  Handle<Dropdown> owner;
  void OnPointerDown(PointerEventData&) override {}
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform
