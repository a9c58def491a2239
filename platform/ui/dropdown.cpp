/*
 * Keeps a selected index in step with a caption and builds the open list from plain scene objects
 * on demand. Value changes go through Set, which stores the index, redraws the caption and then
 * notifies if asked. Show creates the blocker and the list with handlers that point back here; a
 * click on either one ends in Hide, which tears both down. The list handle doubles as the open
 * flag. Options are read once when the list is built, so edits to them while it is open appear at
 * the next Show.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"
#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

// The list's canvas uses this order and the blocker's one less, 29999, so items win hits over the
// blocker and both win over canvases with lower orders.
constexpr int kListSortingOrder = 30000;

// The new object joins the parent's scene and gets its RectTransform here, which is why callers
// use GetComponent<RectTransform>() without a null check.
SceneObject* MakeChild(const std::string& name, Transform& parent) {
  SceneObject* o = parent.gameObject().scenes().CreateObject(name, parent.gameObject().scene());
  o->transform().SetParent(&parent, false);
  o->AddComponent<RectTransform>();
  return o;
}

// Anchors on opposite corners with a zero size delta make the rectangle match its parent's and
// follow its size.
void Stretch(RectTransform& rt) {
  rt.SetAnchorMin(glm::vec2(0));
  rt.SetAnchorMax(glm::vec2(1));
  rt.SetSizeDelta(glm::vec2(0));
  rt.SetAnchoredPosition(glm::vec2(0));
}

// Deactivating first takes the object out of raycasts, which visit active objects only. Resetting
// the handle makes IsExpanded false at once and a second call do nothing.
void Discard(Handle<SceneObject>& object) {
  if (SceneObject* o = object.get()) {
    o->SetActive(false);
    o->scenes().lifecycle().Destroy(o);
  }
  object.Reset();
}

}  // namespace

void Dropdown::SetValue(int index) {
  Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
  Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
  if (options.empty() || index == value_) return;
  value_ = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  // The caption is updated before the event goes out, so listeners see the new value and text
  // together.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

// With no options the index matches nothing: the caption text is emptied and the image disabled,
// as it is for an option without a sprite.
void Dropdown::RefreshShownValue() {
  const OptionData* shown =
      value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (Text* caption = captionText.get()) caption->text = shown ? shown->text : std::string();
  if (Image* image = captionImage.get()) {
    image->sprite = shown ? shown->image : std::string();
    image->SetEnabled(!image->sprite.empty());
  }
}

void Dropdown::OnEnable() {
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The blocker hangs under the root canvas, not under this control, so it would stay and swallow
  // clicks if it were not removed here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = Canvas::Of(gameObject());
  if (!canvas) return;
  Canvas* root = canvas->rootCanvas();
  auto* own = GetComponent<RectTransform>();
  // An item height of 0 falls back to the control's own height, and to 30 if it has no rectangle.
  const float height = itemHeight > 0 ? itemHeight : own ? own->rect().height : 30.0f;
  const Text* caption = captionText.get();

  // Everything outside the list: closes it.
  SceneObject* blocker = MakeChild("Blocker", root->transform());
  Stretch(*blocker->GetComponent<RectTransform>());
  auto* blockerCanvas = blocker->AddComponent<Canvas>();
  blockerCanvas->overrideSorting = true;
  blockerCanvas->sortingOrder = kListSortingOrder - 1;
  // Hit testing looks for a raycaster on the nearest canvas, so each canvas made here needs its
  // own to take clicks.
  blocker->AddComponent<GraphicRaycaster>();
  // Fully transparent, yet still a graphic for the raycast to find.
  blocker->AddComponent<Image>()->color = Color::clear();
  blocker->AddComponent<DropdownBlocker>()->owner = this;
  blocker_ = blocker;

  SceneObject* list = MakeChild("Dropdown List", transform());
  auto* listRect = list->GetComponent<RectTransform>();
  // Anchored along the control's bottom edge with the pivot at the top, the list hangs downward at
  // the control's width. Three options of height 30 make it 90 high.
  listRect->SetAnchorMin(glm::vec2(0, 0));
  listRect->SetAnchorMax(glm::vec2(1, 0));
  listRect->SetPivot(glm::vec2(0.5f, 1));
  listRect->SetSizeDelta(glm::vec2(0, height * static_cast<float>(options.size())));
  listRect->SetAnchoredPosition(glm::vec2(0));
  auto* listCanvas = list->AddComponent<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->sortingOrder = kListSortingOrder;
  list->AddComponent<GraphicRaycaster>();
  list_ = list;

  items_.clear();
  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject* item =
        MakeChild("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
    auto* rt = item->GetComponent<RectTransform>();
    rt->SetAnchorMin(glm::vec2(0, 1));
    rt->SetAnchorMax(glm::vec2(1, 1));
    rt->SetPivot(glm::vec2(0.5f, 1));
    rt->SetSizeDelta(glm::vec2(0, height));
    // Items stack down from the list's top edge: with height 30, item 2 sits at -60.
    rt->SetAnchoredPosition(glm::vec2(0, -height * static_cast<float>(i)));
    item->AddComponent<Image>();
    auto* handler = item->AddComponent<DropdownItem>();
    handler->owner = this;
    handler->index = static_cast<int>(i);
    SceneObject* label = MakeChild("Item Label", item->transform());
    Stretch(*label->GetComponent<RectTransform>());
    auto* text = label->AddComponent<Text>();
    text->text = options[i].text;
    // Leaves the hit to the item's image behind the label.
    text->raycastTarget = false;
    text->color = caption ? caption->color : Color::black();
    text->fontSize = caption ? caption->fontSize : 14;
    text->font = caption ? caption->font : std::string();
    text->alignment = TextAnchor::MiddleLeft;
    items_.emplace_back(item);
  }
}

void Dropdown::Hide() {
  Discard(list_);
  Discard(blocker_);
  // The items are children of the list and go with it; only the handles are dropped here.
  items_.clear();
}

// Choosing the option already selected raises no event but still closes the list.
void Dropdown::OnSelectItem(int index) {
  SetValue(index);
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Show();
}

void DropdownItem::OnPointerClick(PointerEventData&) {
  if (Dropdown* d = owner.get()) d->OnSelectItem(index);
}

void DropdownBlocker::OnPointerClick(PointerEventData&) {
  if (Dropdown* d = owner.get()) d->Hide();
}

}  // namespace platform

using platform::Dropdown;
THRONG_REFLECT(Dropdown::OptionData, "platform.Dropdown+OptionData") {
  type.Field("text", &Dropdown::OptionData::text).Field("image", &Dropdown::OptionData::image);
}
THRONG_REFLECT(Dropdown, "platform.Dropdown", platform::Selectable) {
  type.Field("options", &Dropdown::options)
      .Field("captionText", &Dropdown::captionText)
      .Field("captionImage", &Dropdown::captionImage)
      .Field("itemHeight", &Dropdown::itemHeight);
  // Setting the value through reflection raises no event. Set ignores it while there are no
  // options, so they have to be filled in first.
  type.Property<int32_t>(
      "value", [](const Dropdown& d) { return d.value(); },
      [](Dropdown& d, int32_t v) { d.SetValueWithoutNotify(v); });
  type.Field("onValueChanged", &Dropdown::onValueChanged);
  type.Method("SetValue", &Dropdown::SetValue, {"index"});
  type.Method("Show", &Dropdown::Show);
  type.Method("Hide", &Dropdown::Hide);
}
THRONG_REFLECT(platform::DropdownItem, "platform.DropdownItem", platform::Behaviour) {
  type.Field("owner", &platform::DropdownItem::owner)
      .Field("index", &platform::DropdownItem::index);
}
THRONG_REFLECT(platform::DropdownBlocker, "platform.DropdownBlocker", platform::Behaviour) {
  type.Field("owner", &platform::DropdownBlocker::owner);
}
