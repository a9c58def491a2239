// Walking the object tree for listings, skipping hidden subtrees.
#include "platform/scene/hierarchy.h"

#include "platform/scene/transform.h"

namespace platform {
namespace {

// Writes the object's own line before those of its children. Returning at a hidden object also
// drops its descendants, flagged or not. At depth 2 a name gets four leading spaces.
void List(const SceneObject& object, int depth, std::vector<std::string>& lines) {
  if (IsHiddenInHierarchy(object)) return;
  lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + object.name());
  for (const Transform* child : object.transform().children())
    List(child->gameObject(), depth + 1, lines);
}

}  // namespace

// Looks only at the object's own flag; a child of a hidden parent isn't reported as hidden here.
bool IsHiddenInHierarchy(const SceneObject& object) {
  return (object.hideFlags & static_cast<uint32_t>(HideFlags::HideInHierarchy)) != 0;
}

std::vector<std::string> HierarchyListing(const Scene& scene) {
  std::vector<std::string> lines;
  for (const SceneObject* root : scene.GetRootGameObjects()) List(*root, 0, lines);
  return lines;
}

}  // namespace platform
