/*
 * Combines the canvas group settings that apply to an object by walking from it up through its
 * parents. The three queries share that walk and differ only in their visitor: alpha multiplies,
 * while the two flags end the walk at the first false. Nothing is cached, so each call walks
 * again.
 */
#include "platform/ui/canvas_group.h"

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {
// Visits the enabled groups from the object upward, stopping after one that ignores its parents
// or when the visitor returns false.
template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto& c : t->gameObject().components()) {
      const auto* g = detail::ComponentCast<CanvasGroup>::From(c.get());
      // A disabled group is skipped before its ignoreParentGroups is read, so it cannot cut off
      // the parents either.
      if (!g || !g->enabled()) continue;
      if (!visit(*g)) return;
      if (g->ignoreParentGroups) stop = true;
    }
    // Checked after the whole component list, so other groups on the same object still count.
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::CombinedAlpha(const SceneObject& object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  // The assignment is also the return value: a false is both stored and ends the walk.
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
  return allowed;
}

}  // namespace platform

THRONG_REFLECT(platform::CanvasGroup, "platform.CanvasGroup", platform::Behaviour) {
  using platform::CanvasGroup;
  type.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
