/*
 * Refits are deferred: enabling, a new banner height, a dimension change or a screen difference
 * only sets a flag, and LateUpdate clears that flag, recomputes the rectangle and raises the
 * shared event. The instance list, banner height and event sit in one record reached through
 * State(), so a static call can mark instances it holds no reference to. UpdateRect remembers the
 * screen values it used, which is what LateUpdate compares against on later frames.
 */
#include "toolkit/menus/utils/safe_area.h"

#include <algorithm>
#include <cmath>

#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/core/design_patterns/engine_run.h"

namespace VantoraTools::Menus::Utils {

namespace {

struct ClassWide {
  std::vector<platform::Handle<SafeArea>> safeAreas;
  float adsHeight = 0;
  platform::Event<> onSafeAreaChanged;
};

ClassWide& State() {
  static Core::DesignPatterns::Helpers::RunScoped<ClassWide> state;
  return state.Get();
}

}  // namespace

void SafeArea::AdsHeightChanged(float _adsHeight) {
  // Infinity is dropped to 0 along with NaN and negatives, so the later subtraction from the safe
  // height stays finite.
  State().adsHeight = std::isfinite(_adsHeight) && _adsHeight > 0 ? _adsHeight : 0.0f;
  for (const auto& area : State().safeAreas)
    if (SafeArea* a = area.get()) a->updateRectThisFrame = true;
}

float SafeArea::adsHeight() {
  return State().adsHeight;
}

platform::Event<>& SafeArea::OnSafeAreaChanged() {
  return State().onSafeAreaChanged;
}

std::vector<SafeArea*> SafeArea::safeAreas() {
  std::vector<SafeArea*> out;
  for (const auto& area : State().safeAreas)
    if (SafeArea* a = area.get()) out.push_back(a);
  return out;
}

void SafeArea::OnEnable() {
  auto& list = State().safeAreas;
  if (std::find(list.begin(), list.end(), platform::Handle<SafeArea>(this)) == list.end())
    list.emplace_back(this);
  updateRectThisFrame = true;
}

void SafeArea::OnDisable() {
  auto& list = State().safeAreas;
  // Also sweeps out entries whose instance is already gone, so the list does not collect empty
  // handles.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const platform::Handle<SafeArea>& h) {
                              return !h || h.get() == this;
                            }),
             list.end());
}

void SafeArea::OnDestroy() {
  destroyed = true;
  OnDisable();
}

void SafeArea::OnRectTransformDimensionsChange() {
  // The refit's own change of the rectangle is not a reason to refit again.
  if (!refitting_) updateRectThisFrame = true;
}

void SafeArea::LateUpdate() {
  const platform::Screen& screen = platform::engine().screen();
  if (screen.width != fittedWidth_ || screen.height != fittedHeight_ ||
      !(screen.safeArea() == fittedSafeArea_))
    updateRectThisFrame = true;
  if (!updateRectThisFrame) return;
  // Cleared before the refit and the event, so a listener that reports a new banner height sets
  // the flag again and gets another refit on the next frame.
  updateRectThisFrame = false;
  UpdateRect();
  OnSafeAreaChanged().Invoke();
}

platform::Rect SafeArea::GetScreenSafeAreaRelative(glm::vec2 _size) const {
  const platform::Screen& screen = platform::engine().screen();
  platform::Rect safe = screen.safeArea();
  if (usingAdsHeight) {
    // The bottom edge moves up by the banner; a banner taller than the safe area leaves an empty
    // strip at its top edge rather than a negative rectangle.
    const float banner = std::min(adsHeight(), safe.height);
    // Height shrinks by what y gains, so the top edge stays put: y 100, height 1800 and a banner
    // of 150 give y 250, height 1650, top still 1900.
    safe.height -= banner;
    safe.y += banner;
  }
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  // A screen without a size would divide by zero below; the whole parent counts as safe instead.
  if (w <= 0 || h <= 0) return platform::Rect(0, 0, _size.x, _size.y);
  return platform::Rect(_size.x * safe.x / w, _size.y * safe.y / h, _size.x * safe.width / w,
                        _size.y * safe.height / h);
}

void SafeArea::UpdateRect() {
  if (destroyed) return;
  if (!rectTransform || !rectTransformParent) {
    rectTransform = GetComponent<platform::RectTransform>();
    platform::Transform* parent = transform().parent();
    rectTransformParent =
        parent ? parent->gameObject().GetComponent<platform::RectTransform>() : nullptr;
  }
  platform::RectTransform* rect = rectTransform.get();
  platform::RectTransform* parent = rectTransformParent.get();
  if (!rect || !parent) return;
  const platform::Screen& screen = platform::engine().screen();
  fittedWidth_ = screen.width;
  fittedHeight_ = screen.height;
  fittedSafeArea_ = screen.safeArea();
  const glm::vec2 parentSize = parent->rect().size();
  const platform::Rect r = GetScreenSafeAreaRelative(parentSize);
  // Changing the rectangle can trigger OnRectTransformDimensionsChange; without this guard each
  // refit would request the next one, frame after frame.
  refitting_ = true;
  rect->SetOffsetMin({r.x, r.y});
  // The size delta is relative to the stretched anchors, hence the subtraction: a parent 1000 high
  // with a safe height of 825 gives -175.
  rect->SetSizeDelta({r.width - parentSize.x, r.height - parentSize.y});
  refitting_ = false;
}

}  // namespace VantoraTools::Menus::Utils

THRONG_REFLECT(VantoraTools::Menus::Utils::SafeArea, "VantoraTools.Menus.Utils.SafeArea",
               platform::Behaviour) {
  using VantoraTools::Menus::Utils::SafeArea;
  type.Field("usingAdsHeight", &SafeArea::usingAdsHeight);
}
