// Placing an object in run-time messages.
#include "game/support/content_checks.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

std::string ContentPlace(const platform::SceneObject& pObject) {
  std::string path;
  const platform::Transform* t = &pObject.transform();
  // Climbs to the root, putting each name in front. Hand below Body below Crowd gives "Crowd:
  // Body/Hand"; a root gives its name alone.
  for (; t->parent(); t = t->parent())
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  const std::string root = t->gameObject().name();
  return path.empty() ? root : root + ": " + path;
}
