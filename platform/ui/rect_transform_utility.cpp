#include "platform/ui/rect_transform_utility.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Where the screen ray through screenPoint meets the plane of rect, in rect's local space; the
// transforms above must be in line already.
bool LocalPointOnPlane(const RectTransform& rect, glm::vec2 screenPoint, glm::vec2& localPoint) {
  const glm::mat4 toLocal = glm::inverse(rect.transform().localToWorldMatrix());
  const glm::vec3 origin(toLocal * glm::vec4(screenPoint, 0.0f, 1.0f));
  const glm::vec3 direction(toLocal * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
  if (std::abs(direction.z) < 1e-12f) return false;
  const float t = -origin.z / direction.z;
  const glm::vec3 hit = origin + direction * t;
  if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return false;
  localPoint = glm::vec2(hit);
  return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint,
                                                              glm::vec2& localPoint) {
  rect.SyncedRect();  // brings the transforms above up to date
  return LocalPointOnPlane(rect, screenPoint, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        glm::vec2 screenPoint) {
  const Rect r = rect.SyncedRect();
  glm::vec2 local;
  if (!LocalPointOnPlane(rect, screenPoint, local)) return false;
  return r.Contains(local);
}

}  // namespace platform
