// Prototype<T>: turns a scene object placed in a scene into a hidden original from which copies
// (clones) are made at run time, for lists of entries whose number is known only then. Handed-back
// clones are hidden and kept in a pool on their root original, and the next Clone() on that
// original reuses the one handed back last before making a new copy.
//
//   class Row : public Prototype<Row> {
//     void OnClone() override { ... }    // each time it is handed out
//     void OnUnclone() override { ... }  // each time it is handed back
//   };
//
// The original deactivates itself before its first frame. Destroying the original destroys its
// pooled clones; clones handed out are the caller's to destroy. A subclass that overrides Start or
// OnDestroy calls the Prototype<T> version. Main thread only.
#pragma once

#include <vector>

#include "platform/content/template.h"
#include "platform/scene/component.h"
#include "platform/engine/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace VantoraTools::Core::DesignPatterns {

template <class T>
class Prototype : public platform::Behaviour {
 public:
  // An active clone: the last one handed back to this object, or a new copy of this object's
  // scene object (with its children) placed beside it. Null when the copy was refused (logged).
  T* Clone();
  // Hands this clone back to its root original's pool (hidden). Does nothing on an original.
  void Unclone();

  // The root of the chain of clones (this object when it is an original).
  T* Original() { return original(); }
  // True when this object was not cloned from a live object.
  bool IsOriginal() const { return isOriginal(); }

 protected:
  Prototype() = default;

  bool isOriginal() const { return !clonedFrom; }
  T* original() {
    return isOriginal() ? static_cast<T*>(this)
                        : static_cast<Prototype*>(clonedFrom.get())->original();
  }

  // Start step: an original hides itself.
  void Start() override {
    if (isOriginal()) gameObject().SetActive(false);
  }
  // Destruction step: the pooled clones go with this object.
  void OnDestroy() override {
    for (const platform::Handle<T>& pooled : poolClones)
      if (T* clone = pooled.get()) platform::engine().Destroy(&clone->gameObject());
    poolClones.clear();
  }

  virtual void OnClone() = 0;
  virtual void OnUnclone() = 0;

  // The object this one was cloned from; empty for an original.
  platform::Handle<T> clonedFrom;

 private:
  T* MakeCopy();

  // Handed-back clones waiting for reuse, the last handed back at the end.
  std::vector<platform::Handle<T>> poolClones;
};

template <class T>
T* Prototype<T>::Clone() {
  Prototype* clone = nullptr;
  while (!clone && !poolClones.empty()) {
    T* pooled = poolClones.back().get();
    poolClones.pop_back();
    // A pooled clone that was destroyed meanwhile is skipped.
    if (pooled && !pooled->destroyRequested() && !pooled->gameObject().destroyRequested())
      clone = pooled;
  }
  if (!clone) clone = MakeCopy();
  if (!clone) return nullptr;
  clone->gameObject().SetActive(true);
  clone->OnClone();
  return static_cast<T*>(clone);
}

template <class T>
void Prototype<T>::Unclone() {
  if (isOriginal()) return;
  gameObject().SetActive(false);
  OnUnclone();
  static_cast<Prototype*>(original())->poolClones.emplace_back(static_cast<T*>(this));
}

template <class T>
T* Prototype<T>::MakeCopy() {
  platform::Transform& from = transform();
  platform::SceneObject* copy = platform::Instantiate(gameObject(), from.parent());
  if (!copy) return nullptr;
  platform::Transform& to = copy->transform();
  to.SetParent(from.parent(), false);
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  if (auto* fromRect = gameObject().template GetComponent<platform::RectTransform>())
    if (auto* toRect = copy->template GetComponent<platform::RectTransform>()) {
      toRect->SetAnchorMin(fromRect->anchorMin());
      toRect->SetAnchorMax(fromRect->anchorMax());
      toRect->SetPivot(fromRect->pivot());
      toRect->SetSizeDelta(fromRect->sizeDelta());
    }
  T* clone = platform::ComponentOfCopy<T>(static_cast<T&>(*this), *copy);
  if (!clone) {
    platform::engine().Destroy(copy);
    return nullptr;
  }
  static_cast<Prototype*>(clone)->clonedFrom = static_cast<T*>(this);
  return clone;
}

}  // namespace VantoraTools::Core::DesignPatterns
