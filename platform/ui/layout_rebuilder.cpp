#include "platform/ui/layout_rebuilder.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Children by index, re-read each step: layout may notify behaviours that change the tree.
template <class F>
void PostOrder(SceneObject& o, F& visit) {
  for (size_t i = 0; i < o.transform().children().size(); ++i) {
    SceneObject& child = o.transform().children()[i]->gameObject();
    if (child.activeSelf()) PostOrder(child, visit);
  }
  visit(o);
}

template <class F>
void PreOrder(SceneObject& o, F& visit) {
  visit(o);
  for (size_t i = 0; i < o.transform().children().size(); ++i) {
    SceneObject& child = o.transform().children()[i]->gameObject();
    if (child.activeSelf()) PreOrder(child, visit);
  }
}

template <class T>
T* Enabled(SceneObject& o) {
  auto* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  SceneObject& top = root.gameObject();
  if (!top.activeInHierarchy()) return;
  for (int axis = 0; axis < 2; ++axis) {
    // Sizes from the inside out, then places from the outside in.
    auto fit = [axis](SceneObject& o) {
      if (auto* f = Enabled<ContentSizeFitter>(o)) f->SetLayout(axis);
    };
    auto place = [axis](SceneObject& o) {
      if (auto* g = Enabled<LayoutGroup>(o)) g->SetLayout(axis);
    };
    PostOrder(top, fit);
    PreOrder(top, place);
  }
}

}  // namespace platform
