// Means over a collision's contacts, refusing an empty contact list instead of dividing by zero.
#include "toolkit/core/extensions/collision_x.h"

#include <string>

#include "platform/base/log.h"

namespace VantoraTools::Core::Extensions {
namespace {

bool HasContacts(const platform::Collision& collision, const char* operation) {
  if (!collision.contacts.empty()) return true;
  platform::Log::Error(std::string("CollisionX.") + operation +
                       ": the collision has no contact points; the result is the zero vector");
  return false;
}

}  // namespace

glm::vec3 CollisionX::GetAverageNormal(const platform::Collision& collision) {
  if (!HasContacts(collision, "GetAverageNormal")) return glm::vec3(0.0f);
  glm::vec3 sum(0.0f);
  for (const platform::ContactPoint& contact : collision.contacts) sum += contact.normal;
  const glm::vec3 mean = sum / static_cast<float>(collision.contacts.size());
  // Normals that cancel out (two opposite faces) give no direction rather than NaN.
  const float length = glm::length(mean);
  return length > 1e-6f ? mean / length : glm::vec3(0.0f);
}

glm::vec3 CollisionX::GetAverageCenter(const platform::Collision& collision) {
  if (!HasContacts(collision, "GetAverageCenter")) return glm::vec3(0.0f);
  glm::vec3 sum(0.0f);
  for (const platform::ContactPoint& contact : collision.contacts) sum += contact.point;
  return sum / static_cast<float>(collision.contacts.size());
}

}  // namespace VantoraTools::Core::Extensions
