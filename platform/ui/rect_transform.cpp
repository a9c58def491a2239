#include "platform/ui/rect_transform.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/reflection/type_registry.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {

namespace {
glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
  return a + (b - a) * t;
}
// Counts the rectangles found changed (each such change may have run behaviours, which may have
// changed other rectangles): a walk keeps a rectangle it computed while this stays the same.
uint64_t rectChanges = 0;
}  // namespace

// --- Geometry ---

RectTransform* RectTransform::parentRectTransform() const {
  const uint64_t serial = SceneObject::structureSerial();
  if (parentSerial_ != serial) {
    parentSerial_ = serial;
    Transform* parent = transform().parent();
    parentRect_ = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return parentRect_;
}

RectTransform* RectTransform::ChildRect(size_t index) const {
  const std::vector<Transform*>& children = transform().children();
  const uint64_t serial = SceneObject::structureSerial();
  if (childrenSerial_ != serial) {
    childrenSerial_ = serial;
    children_.clear();
    for (const Transform* child : children)
      children_.push_back({child, child->gameObject().GetComponent<RectTransform>()});
  }
  if (index < children_.size() && children_[index].child == children[index])
    return children_[index].rect;
  return children[index]->gameObject().GetComponent<RectTransform>();
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect();
}

Rect RectTransform::rect() const {
  return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
  const glm::vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const glm::vec2 min = -pivot_ * size;
  return Rect(min.x, min.y, size.x, size.y);
}

// The point, in the parent's space, from which the anchored position is measured. For a parent
// from -200 to 200, anchors 0.25 and 0.75 and pivot 0.5, the lerp gives 0.5 and the point is x =
// 0.
glm::vec2 RectTransform::ReferencePoint(const Rect& parentRect) const {
  return parentRect.min() + parentRect.size() * Lerp(anchorMin_, anchorMax_, pivot_);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0),
          glm::vec3(r.xMax(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = SyncAncestors();
  std::array<glm::vec3, 4> corners = {
      glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0),
      glm::vec3(r.xMax(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMin(), 0)};
  const glm::mat4 toWorld = transform().localToWorldMatrix();
  for (glm::vec3& c : corners) c = glm::vec3(toWorld * glm::vec4(c, 1.0f));
  return corners;
}

// --- Keeping the transform and the anchored position in step ---

void RectTransform::Sync(const Rect& parentRect) const {
  const Transform& t = transform();
  const glm::vec2 local(t.localPosition());
  if (authored_) {
    authored_ = false;
    const glm::vec2 placed = ReferencePoint(parentRect) + anchoredPosition_;
    const_cast<Transform&>(t).SetLocalPosition(glm::vec3(placed, t.localPosition().z));
    lastLocal_ = placed;
    if (!checked_) {
      checked_ = true;
      lastRect_ = RectIn(parentRect);
    }
  } else if (!synced_ || t.parent() != lastParent_ || local != lastLocal_) {
    // First look, a new parent, or someone moved the transform: the transform wins.
    anchoredPosition_ = local - ReferencePoint(parentRect);
    if (!checked_) {  // the first rectangle seen is the reference for later changes
      checked_ = true;
      lastRect_ = RectIn(parentRect);
    }
    lastLocal_ = local;
  } else if (parentRect != lastParentRect_) {
    // The parent's rectangle changed under us: the anchored position wins.
    const glm::vec2 moved = ReferencePoint(parentRect) + anchoredPosition_;
    auto& writable = const_cast<Transform&>(t);
    writable.SetLocalPosition(glm::vec3(moved, t.localPosition().z));
    lastLocal_ = moved;
  }
  synced_ = true;
  lastParent_ = t.parent();
  lastParentRect_ = parentRect;
}

Rect RectTransform::SyncAncestors() const {
  const RectTransform* parent = parentRectTransform();
  const Rect parentRect = parent ? parent->SyncAncestors() : Rect();
  Sync(parentRect);
  return RectIn(parentRect);
}

// Callers run Sync beforehand. Recording the written position and the parent's state here keeps
// the next Sync from mistaking this write for an outside move.
void RectTransform::Apply() {
  Transform& t = transform();
  const Rect parentRect = ParentRect();
  const glm::vec2 local = ReferencePoint(parentRect) + anchoredPosition_;
  t.SetLocalPosition(glm::vec3(local, t.localPosition().z));
  synced_ = true;
  lastParent_ = t.parent();
  lastParentRect_ = parentRect;
  lastLocal_ = local;
}

bool RectTransform::CheckDimensions(const Rect& parentRect, Walk* pWalk) {
  Sync(parentRect);
  const Rect now = RectIn(parentRect);
  const bool changed = now != lastRect_;
  lastRect_ = now;
  if (!changed) return false;
  ++rectChanges;
  if (pWalk) pWalk->Hold();
  // The behaviours present now are told, by handle: one may add or remove components. An object
  // with a few behaviours (all of the game's) gathers them without allocating.
  constexpr size_t kInline = 8;
  std::array<Handle<Behaviour>, kInline> inlineReceivers;
  std::vector<Handle<Behaviour>> moreReceivers;
  size_t count = 0;
  for (auto& c : gameObject().components())
    if (auto* b = c->AsBehaviour()) {
      if (count < kInline)
        inlineReceivers[count] = Handle<Behaviour>(b);
      else
        moreReceivers.emplace_back(b);
      ++count;
    }
  for (size_t i = 0; i < count; ++i) {
    const Handle<Behaviour>& h = i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline];
    if (Behaviour* b = h.get(); b && b->isActiveAndEnabled()) b->OnRectTransformDimensionsChange();
  }
  return true;
}

// Children are visited by index and re-read after every step: a notified behaviour may change the
// hierarchy, and steady frames must not allocate.
void RectTransform::PropagateChange() {
  Handle<RectTransform> self(this);
  if (!CheckDimensions() || !self) return;
  // Children hang on this rectangle: move them, and carry on where their own size changed.
  for (size_t i = 0; self && i < transform().children().size(); ++i) {
    if (auto* r = ChildRect(i)) {
      r->Sync();
      r->PropagateChange();
    }
  }
}

void RectTransform::UpdateTree(const Rect& parentRect, Walk* pUp) {
  Walk walk{this, pUp, false, {}};
  const uint64_t changesBefore = rectChanges;
  CheckDimensions(parentRect, &walk);  // syncs first
  if (!walk.alive()) return;
  // Behaviours told of a change may have changed any rectangle: then it is computed anew.
  Rect own = RectIn(parentRect);
  uint64_t seen = changesBefore;
  for (size_t i = 0; walk.alive() && i < transform().children().size(); ++i) {
    auto* r = ChildRect(i);
    if (!r) continue;
    if (rectChanges != seen) {
      own = rect();
      seen = rectChanges;
    }
    r->UpdateTree(own, &walk);
  }
}

void RectTransform::ForceUpdateRectTransforms() {
  const RectTransform* parent = parentRectTransform();
  UpdateTree(parent ? parent->SyncAncestors() : Rect());
}

// --- Setters ---

glm::vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

// No PropagateChange here: the anchored position is not part of rect(), so neither this size nor
// the children's placement changes.
void RectTransform::SetAnchoredPosition(glm::vec2 value) {
  Sync();
  anchoredPosition_ = value;
  Apply();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
  // Takes in a direct move of the transform before the anchors change; without it, Apply would put
  // the old anchored position back over that move.
  Sync();
  anchorMin_ = value;
  Apply();
  PropagateChange();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
  Sync();
  anchorMax_ = value;
  Apply();
  PropagateChange();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
  Sync();
  sizeDelta_ = value;
  Apply();
  PropagateChange();
}

// Even at constant size the rectangle shifts: width 100 with the pivot going from 0.5 to 0 moves x
// from -50 to 0, which counts as a dimension change.
void RectTransform::SetPivot(glm::vec2 value) {
  Sync();
  pivot_ = value;
  Apply();
  PropagateChange();
}

glm::vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
  // offsetMin() also syncs. With position 0, size delta 100 and pivot 0.5, moving the offset from
  // -50 to -30 gives offset 20, size delta 80 and position 10, so offsetMax stays at 50.
  const glm::vec2 offset = value - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
  Apply();
  PropagateChange();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  const glm::vec2 offset = value - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Apply();
  PropagateChange();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  const int i = static_cast<int>(axis);
  const Rect parent = ParentRect();
  // Only what the anchors do not already span is stored: size 300 in a parent of 400 with anchors
  // 0 and 1 gives -100.
  sizeDelta_[i] = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
  Apply();
  PropagateChange();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Sync();
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromMax = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromMax ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // Places the pivot so that the near edge lies `inset` inside the parent. For the right edge,
  // inset 10, size 100 and pivot 0.5 give -60, and the rectangle ends at -10.
  anchoredPosition_[axis] =
      fromMax ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  Apply();
  PropagateChange();
}

}  // namespace platform

using platform::RectTransform;
THRONG_REFLECT(RectTransform, "platform.RectTransform", platform::Component) {
  // Anchors, pivot and size first: the anchored position is placed against them.
  auto field = [&type](const char* name, glm::vec2 RectTransform::*member) {
    type.Property<glm::vec2>(
        name,
        [member](const RectTransform& r) {
          // A component that was never placed (or is on no object) holds the value as stored.
          const bool live =
              member == &RectTransform::anchoredPosition_ && r.synced_ && !r.authored_;
          return live ? r.anchoredPosition() : r.*member;
        },
        [member](RectTransform& r, glm::vec2 v) {
          // Touches no transform, as the component may not be on an object yet; the flag makes the
          // next Sync place it.
          r.*member = v;
          r.authored_ = true;
        });
  };
  field("anchorMin", &RectTransform::anchorMin_);
  field("anchorMax", &RectTransform::anchorMax_);
  field("pivot", &RectTransform::pivot_);
  field("sizeDelta", &RectTransform::sizeDelta_);
  field("anchoredPosition", &RectTransform::anchoredPosition_);
}
