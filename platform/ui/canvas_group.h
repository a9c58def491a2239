// Settings shared by everything below an object: opacity, whether controls react, and whether its
// graphics catch the pointer. Groups combine down the hierarchy: alphas multiply, and a false
// interactable or blocksRaycasts anywhere above wins, up to and including the first group that
// ignores its parents. Disabled groups count for nothing.
#pragma once

#include "platform/scene/component.h"

namespace platform {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Combined over the object and its ancestors.
  static float CombinedAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace platform
