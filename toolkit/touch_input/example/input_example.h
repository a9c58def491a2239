// InputExample: the example touch listener. It shows one panel per finger in contact (finger id,
// over UI or not, distance from the press, hold time), flashes a tap marker for 0.1 s where a tap
// ends, and logs every swipe ("Swipe Detected! Direction : UP, Angle : 0, Length : 600"). For
// outside watchers (the browser page's hook) it publishes "touchPanels", the number of panels
// shown.
#pragma once

#include <map>

#include "platform/content/template.h"
#include "platform/scene/scene_object.h"
#include "toolkit/touch_input/base_touch_input.h"

namespace VantoraTools::TouchInput {

class InputExample : public BaseTouchInput {
 public:
  // A panel with a text label in each of its first four children.
  platform::TemplateRef<platform::SceneObject> inputPanel_prefab;
  // Where the panels go.
  platform::Handle<platform::SceneObject> container;
  // The tap marker, made under this object.
  platform::TemplateRef<platform::SceneObject> tapdislay;
  // The panel of each finger in contact, by finger id.
  std::map<int, platform::Handle<platform::SceneObject>> panels;

 protected:
  void OnDown(const FingerTouch& finger) override;
  void OnHeld(const FingerTouch& finger) override;
  void OnUp(const FingerTouch& finger) override;
  void OnTap(const FingerTouch& finger) override;
  void OnSwipe(const SwipeInfo& swipe) override;

 private:
  void RemovePanel(int id);
  static void FillPanel(platform::SceneObject& panel, const FingerTouch& finger);
};

}  // namespace VantoraTools::TouchInput
