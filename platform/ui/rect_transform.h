// The rectangle of a UI scene object: anchors in the parent's rectangle, an anchored position, a
// size delta and a pivot, with the same relations between them as the engine's UI system.
//
// A RectTransform is a component that works with its object's Transform: the transform's local
// x and y are derived from the anchored position and the parent's rectangle (the parent object's
// RectTransform, or an empty rectangle at the origin when there is none), and z, rotation and
// scale stay the transform's own. Code that moves the transform directly (SetPosition,
// SetLocalPosition) is seen on the next read: the anchored position then follows the transform.
//
// Formulas (P = the parent's rect, in the parent's local space):
//   size       = P.size * (anchorMax - anchorMin) + sizeDelta
//   rect       = (-pivot * size, size), in this object's local space
//   localXY    = P.min + P.size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   offsetMin  = anchoredPosition - sizeDelta * pivot        (lower-left corner from anchorMin)
//   offsetMax  = anchoredPosition + sizeDelta * (1 - pivot)  (upper-right corner from anchorMax)
//
// Whenever a change alters a rectangle, its object's behaviours (and those of every descendant
// rectangle that changes with it) get OnRectTransformDimensionsChange, inside the call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/rect.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"

namespace platform {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  // --- Authored values ---
  glm::vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(glm::vec2 value);
  glm::vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(glm::vec2 value);
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 value);
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 value);
  glm::vec2 pivot() const { return pivot_; }
  void SetPivot(glm::vec2 value);

  // --- Derived values; setting one changes the anchored position and the size delta ---
  glm::vec2 offsetMin() const;
  void SetOffsetMin(glm::vec2 value);
  glm::vec2 offsetMax() const;
  void SetOffsetMax(glm::vec2 value);

  // This rectangle in its own local space (the pivot at the origin).
  Rect rect() const;
  // Corners in local space and in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec3, 4> GetLocalCorners() const;
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // Brings the transforms from the root down to here in line with their rectangles, as
  // GetWorldCorners does, and returns rect().
  Rect SyncedRect() const { return SyncAncestors(); }
  // The parent object's rectangle, or null.
  RectTransform* parentRectTransform() const;

  // Size along one axis, keeping the anchors and the anchored position.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors both ends of the axis at the parent's edge, `inset` away from it, with this size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Brings the transform's position in line with the parent's current rectangle now and sends
  // the dimension notifications that are due (the canvas does this every frame; re-parenting is
  // otherwise noticed on the next read).
  void ForceUpdateRectTransforms();

 private:
  // Content writes the stored values only (it may write into a component that is on no object
  // yet); the transform is brought in line on the next use, the authored anchored position winning.
  THRONG_REFLECT_FRIEND;

  // A rectangle depends only on the authored values up the hierarchy, so the walks over a tree
  // hand each child its parent's rectangle instead of computing it again from the root; the
  // forms taking `parentRect` expect the parent's current one.
  Rect ParentRect() const;
  Rect RectIn(const Rect& parentRect) const;
  glm::vec2 ReferencePoint(const Rect& parentRect) const;
  // Reconciles the stored anchored position with the transform (see the header comment).
  void Sync() const { Sync(ParentRect()); }
  void Sync(const Rect& parentRect) const;
  // Sync from the root down to here; returns this rectangle.
  Rect SyncAncestors() const;
  // Writes the transform's local x and y from the anchored position.
  void Apply();
  // One rectangle of a walk down a tree and the walk above it. Holding a handle costs a visit to
  // its anchor, so a walk takes them only when a behaviour is about to be told of a change (one
  // may destroy any rectangle of the walk): unheld, nothing has run and the rectangle is alive.
  struct Walk {
    RectTransform* rect;
    Walk* up;
    bool held = false;
    Handle<RectTransform> handle;
    // Takes the handles of this rectangle and those above it (held ones hold those above).
    void Hold() {
      for (Walk* w = this; w && !w->held; w = w->up) {
        w->held = true;
        w->handle = w->rect;
      }
    }
    bool alive() const { return !held || handle.get(); }
  };
  // Notifies this object's behaviours if its rectangle changed since the last check (holding
  // pWalk's handles first).
  bool CheckDimensions() { return CheckDimensions(ParentRect()); }
  bool CheckDimensions(const Rect& parentRect, Walk* pWalk = nullptr);
  // CheckDimensions here and, where something changed, down through the children.
  void PropagateChange();
  // Sync and CheckDimensions over the whole subtree; pUp: the walk above it.
  void UpdateTree(const Rect& parentRect, Walk* pUp = nullptr);

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  glm::vec2 pivot_{0.5f, 0.5f};

  // What Sync last saw: the parent, the parent's rect and the local position written or read.
  mutable bool synced_ = false;
  mutable bool authored_ = false;  // values written by content, not yet applied
  mutable const Transform* lastParent_ = nullptr;
  mutable Rect lastParentRect_;
  mutable glm::vec2 lastLocal_{0.0f};
  // The rect at the last dimension check.
  mutable bool checked_ = false;
  mutable Rect lastRect_;

  // The rectangles of the parent and of the children, kept while SceneObject::structureSerial
  // stays the same (parents and components unchanged), so that the walks need no component
  // lookups; a child is checked against the kept one at its index (siblings may be reordered).
  RectTransform* ChildRect(size_t index) const;
  mutable uint64_t parentSerial_ = 0, childrenSerial_ = 0;  // 0: never read
  mutable RectTransform* parentRect_ = nullptr;
  struct KeptChild {
    const Transform* child;
    RectTransform* rect;
  };
  mutable std::vector<KeptChild> children_;
};

}  // namespace platform
