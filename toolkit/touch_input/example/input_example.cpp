// The example touch listener: per-finger panels, tap markers and the swipe log line.
#include "toolkit/touch_input/example/input_example.h"

#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/transform.h"
#include "platform/services/state_probe.h"
#include "platform/ui/text.h"
#include "toolkit/core/float_text.h"

namespace VantoraTools::TouchInput {

namespace {

// Rounds to two places, so 3.14159 gives "3.14". A huge value would need more than 32 characters;
// snprintf then cuts the text off instead of writing past the buffer.
std::string TwoDecimals(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// Falls back to the number when the enum is not registered, so RIGHT would be logged as "1".
std::string DirectionName(SwipeInfo::Direction direction) {
  if (const platform::EnumInfo* info =
          platform::TypeRegistry::Global().EnumOf<SwipeInfo::Direction>())
    return std::string(info->NameOf(static_cast<int64_t>(direction)));
  return std::to_string(static_cast<int>(direction));
}

}  // namespace

// Clearing the old entry first keeps one panel per finger: overwriting it would lose the handle
// and leave the old panel on screen with nothing to remove it.
void InputExample::OnDown(const FingerTouch& finger) {
  // A finger whose last touch was taken away by the system (canceled) may still have its panel.
  RemovePanel(finger.id);
  // Without a container the panels go under this object itself.
  platform::SceneObject* parent = container.get();
  platform::SceneObject* panel =
      platform::Instantiate(inputPanel_prefab, parent ? &parent->transform() : &transform());
  // A panel that could not be made gets no map entry, so the later held and up events for this
  // finger find nothing and do nothing.
  if (!panel) return;
  panels[finger.id] = panel;
  platform::StateProbe::Set("touchPanels", static_cast<double>(panels.size()));
  FillPanel(*panel, finger);
}

void InputExample::OnHeld(const FingerTouch& finger) {
  auto it = panels.find(finger.id);
  if (it == panels.end()) return;
  // The handle is empty if something else destroyed the panel; the entry then stays until the
  // finger is released or pressed again.
  if (platform::SceneObject* panel = it->second.get()) FillPanel(*panel, finger);
}

void InputExample::OnUp(const FingerTouch& finger) {
  RemovePanel(finger.id);
}

void InputExample::OnTap(const FingerTouch& finger) {
  // Markers are not recorded in `panels`; the delayed Destroy below is their only cleanup here.
  platform::SceneObject* marker = platform::Instantiate(tapdislay, &transform());
  if (!marker) return;
  // Where the tap ended: on a screen-space canvas a world unit is a screen pixel.
  marker->transform().SetPosition(glm::vec3(finger.current, 0.0f));
  platform::engine().Destroy(marker, 0.1f);
}

void InputExample::OnSwipe(const SwipeInfo& swipe) {
  platform::Log::Message("Swipe Detected! Direction : " + DirectionName(swipe.direction) +
                         ", Angle : " + Core::ShortestFixedText(swipe.angle) +
                         ", Length : " + Core::ShortestFixedText(swipe.length));
}

// Does nothing for an unknown id, so it can be called for each press and release. The count is
// published again only when an entry was really erased.
void InputExample::RemovePanel(int id) {
  auto it = panels.find(id);
  if (it == panels.end()) return;
  if (platform::SceneObject* panel = it->second.get()) platform::engine().Destroy(panel);
  panels.erase(it);
  platform::StateProbe::Set("touchPanels", static_cast<double>(panels.size()));
}

// Labels are matched by child order: id, over UI, distance, hold time. Missing children, or
// children without a Text, are skipped. The distance is the straight line from the press, not the
// path travelled: from (0, 0) to (30, 40) shows "50.00".
void InputExample::FillPanel(platform::SceneObject& panel, const FingerTouch& finger) {
  const std::string texts[] = {std::to_string(finger.id), finger.isOverUI ? "True" : "False",
                               TwoDecimals(glm::distance(finger.start, finger.current)),
                               TwoDecimals(finger.holdDuration)};
  const platform::Transform& t = panel.transform();
  for (int i = 0; i < 4 && i < t.childCount(); ++i)
    if (auto* label = t.GetChild(i)->gameObject().GetComponent<platform::Text>())
      label->text = texts[i];
}

}  // namespace VantoraTools::TouchInput

THRONG_REFLECT(VantoraTools::TouchInput::InputExample, "VantoraTools.TouchInput.InputExample",
               VantoraTools::TouchInput::BaseTouchInput) {
  using VantoraTools::TouchInput::InputExample;
  // The `panels` map is left out, as it is filled at run time from the touches.
  type.Field("inputPanel_prefab", &InputExample::inputPanel_prefab)
      .Field("container", &InputExample::container)
      .Field("tapdislay", &InputExample::tapdislay);
}
