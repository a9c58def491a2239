// The scene's object tree as tools show it: one line per object, indented two spaces per level,
// in root and child order. Objects flagged HideFlags::HideInHierarchy are left out together with
// their descendants; inactive objects are listed.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {

bool IsHiddenInHierarchy(const SceneObject& object);

std::vector<std::string> HierarchyListing(const Scene& scene);

}  // namespace platform
