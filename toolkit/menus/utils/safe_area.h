// SafeArea: keeps the UI rectangle it sits on inside the part of the screen that is safe to draw
// on (the screen's safe area: away from notches and cut-outs) and, when usingAdsHeight, above the
// advert banner at the bottom. The advert pacing reports the banner's height through
// AdsHeightChanged; every enabled instance then refits at the end of that frame (after all
// per-frame updates) and OnSafeAreaChanged is raised once per instance that refitted. An instance
// also refits when it is enabled, when its rectangle's dimensions change and when the screen's
// size or safe area changes.
//
// Meant for a rectangle whose anchors stretch over its parent with the pivot at the lower-left
// corner: it then covers exactly the safe part of its parent. The class-wide list, banner height
// and event belong to the engine run (a new engine starts with none, 0 and no listeners).
// Main thread only.
#pragma once

#include <vector>

#include "platform/base/event.h"
#include "platform/base/rect.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class RectTransform;
}

namespace VantoraTools::Menus::Utils {

class SafeArea : public platform::Behaviour {
 public:
  // --- Class-wide ---
  // Stores the banner's height (screen pixels; negative or NaN counts as 0) and marks every
  // registered instance for a refit at the end of the frame.
  static void AdsHeightChanged(float _adsHeight);
  static float adsHeight();
  // Raised after an instance refitted; listeners may be added and removed at any time.
  static platform::Event<>& OnSafeAreaChanged();
  // Every enabled instance, in the order they were enabled.
  static std::vector<SafeArea*> safeAreas();

  // --- Authored ---
  bool usingAdsHeight = true;  // keep clear of the banner

  // --- State ---
  bool destroyed = false;
  bool updateRectThisFrame = false;
  platform::Handle<platform::RectTransform> rectTransform;
  platform::Handle<platform::RectTransform> rectTransformParent;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;
  void LateUpdate() override;

 private:
  THRONG_REFLECT_FRIEND;
  // The safe area (less the banner when usingAdsHeight) in the units of a parent of `_size`.
  platform::Rect GetScreenSafeAreaRelative(glm::vec2 _size) const;
  void UpdateRect();

  // What the last refit was made for, so that a change of the screen is noticed.
  platform::Rect fittedSafeArea_;
  int fittedWidth_ = -1;
  int fittedHeight_ = -1;
  bool refitting_ = false;
};

}  // namespace VantoraTools::Menus::Utils
