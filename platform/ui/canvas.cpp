/*
 * Fits root screen-space canvases to the screen and runs the layout below them. Update calls
 * Refresh, which places, scales and sizes the root rectangle; LateUpdate then calls Rebuild, so
 * layout works on the rectangle of the same frame. ForceUpdateCanvases makes the same two passes
 * on demand. Answers that need a search are kept with the structure serial they were found at and
 * are looked up again once it differs.
 */
#include "platform/ui/canvas.h"

#include <cmath>
#include <cstring>

#include "platform/base/installed.h"
#include "platform/display/screen.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
bool Counts(const Canvas* c) {
  return c && c->enabled();
}
template <class T>
bool SameBits(const T& a, const T& b) {
  // Stricter than ==: 0 and -0 count as different, and a NaN equals its own copy. T must have no
  // padding bytes, or equal values could compare as different.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Canvas* Canvas::Of(SceneObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); Counts(c)) return c;
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  const uint64_t serial = SceneObject::structureSerial();
  if (rootSerial_ != serial) {
    rootSerial_ = serial;
    isRoot_ = true;
    // The walk starts at the parent, so this canvas's own enabled state has no part in the answer.
    for (Transform* t = transform().parent(); t && isRoot_; t = t->parent())
      if (Counts(t->gameObject().GetComponent<Canvas>())) isRoot_ = false;
  }
  return isRoot_;
}

bool Canvas::HasLayoutWork() {
  const uint64_t serial = SceneObject::structureSerial();
  if (layoutSerial_ != serial) {
    layoutSerial_ = serial;
    hasLayoutWork_ = false;
    gameObject().VisitDepthFirst(true, [&](const SceneObject& o) {
      // Each visit overwrites the flag, so the walk has to end at the first hit; returning false
      // asks for that.
      hasLayoutWork_ = o.GetComponent<ContentSizeFitter>() || o.GetComponent<LayoutGroup>();
      return !hasLayoutWork_;
    });
  }
  return hasLayoutWork_;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // No early exit: a later match lies higher up, so the last one found is the topmost.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); Counts(c)) root = c;
  return root;
}

Canvas* Canvas::sortingCanvas() {
  for (Transform* t = &transform(); t; t = t->parent()) {
    auto* c = t->gameObject().GetComponent<Canvas>();
    // Disabled canvases are passed over, except this one, which may still answer for itself.
    if (!Counts(c) && c != this) continue;
    if (c->overrideSorting || c->isRootCanvas()) return c;
  }
  return rootCanvas();
}

RectTransform* Canvas::rectTransform() const {
  const uint64_t serial = SceneObject::structureSerial();
  if (rectSerial_ != serial) {
    rectSerial_ = serial;
    rect_ = GetComponent<RectTransform>();
  }
  return rect_;
}

void Canvas::Refresh() {
  RectTransform* rt = rectTransform();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  // Nested and world-space canvases keep their authored placement; only the rectangles are brought
  // up to date.
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) {
    rt->ForceUpdateRectTransforms();
    return;
  }
  const Screen& screen = gameObject().scenes().screen();
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    scaleFactor_ = scaler->ComputeScaleFactor(screen);
  // The negated comparison also catches NaN. The factor is a divisor below, so zero, negative and
  // infinite values become 1 too.
  if (!(scaleFactor_ > 0) || !std::isfinite(scaleFactor_)) scaleFactor_ = 1;
  const glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
  Transform& t = transform();
  // World placement first, so that the rectangle changes below are seen with the final position.
  // Values the transform already holds (bit for bit) are not set again: a placement that stays
  // keeps the world matrices of the whole tree below.
  const glm::quat upright(1, 0, 0, 0);
  // Under a parent the local values depend on the parent's placement, so the world value is set
  // every time; without one, local and world are the same and can be compared first.
  if (t.parent())
    t.SetRotation(upright);
  else if (!SameBits(t.localRotation(), upright))
    t.SetLocalRotation(upright);
  const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
  const glm::vec3 wanted(scaleFactor_);
  // Divides out the parent's scale: factor 2 under a parent scaled by 4 gives a local scale of
  // 0.5. The tiny floor prevents division by zero.
  const glm::vec3 scale = wanted / glm::max(glm::abs(parentScale), glm::vec3(1e-20f));
  if (!SameBits(t.localScale(), scale)) t.SetLocalScale(scale);
  const glm::vec3 centre(pixels * 0.5f, 0.0f);
  if (t.parent())
    t.SetPosition(centre);
  else if (!SameBits(t.localPosition(), centre))
    t.SetLocalPosition(centre);
  if (rt->anchorMin() != glm::vec2(0)) rt->SetAnchorMin(glm::vec2(0));
  if (rt->anchorMax() != glm::vec2(0)) rt->SetAnchorMax(glm::vec2(0));
  if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  // A 1920x1080 screen at factor 2 gives 960x540 units, which the scale above turns back into
  // 1920x1080 pixels.
  const glm::vec2 size = pixels / scaleFactor_;
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  rt->ForceUpdateRectTransforms();
}

void Canvas::Rebuild() {
  if (!isRootCanvas() || !HasLayoutWork()) return;
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void Canvas::ForceUpdateCanvases() {
  SceneManager* scenes = Installed<SceneManager>::get();
  if (!scenes) return;
  // Handles are resolved again before each use, since a refresh or rebuild may run code that
  // destroys a canvas collected here.
  std::vector<Handle<Canvas>> roots;
  scenes->ForEachObject(false, [&](SceneObject& o) {
    if (auto* c = o.GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas())
      roots.emplace_back(c);
  });
  for (auto& h : roots)
    if (Canvas* c = h.get()) c->Refresh();
  // Layout waits until every root has its new size.
  for (auto& h : roots)
    if (Canvas* c = h.get()) c->Rebuild();
}

void Canvas::Awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  Refresh();
}

void Canvas::Update() {
  if (isRootCanvas()) Refresh();
}

void Canvas::LateUpdate() {
  Rebuild();
}

}  // namespace platform

THRONG_REFLECT_ENUM(platform::RenderMode, "platform.RenderMode", "ScreenSpaceOverlay",
                    "ScreenSpaceCamera", "WorldSpace");
THRONG_REFLECT(platform::Canvas, "platform.Canvas", platform::Behaviour) {
  using platform::Canvas;
  type.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
  // Registered so that an authored event can name Refresh as its method.
  type.Method("Refresh", &Canvas::Refresh);
}
THRONG_REFLECT(platform::GraphicRaycaster, "platform.GraphicRaycaster", platform::Behaviour) {
  type.Field("ignoreReversedGraphics", &platform::GraphicRaycaster::ignoreReversedGraphics);
}
