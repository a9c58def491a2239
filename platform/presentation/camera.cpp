/*
 * Registers the camera and light fields for reflection, then finds the main camera and converts
 * points between world, viewport and screen space. World points go through the view matrix, the
 * projection and a perspective divide, all done in ScreenProjection. Screen size is read from the
 * scene's screen, and the conversions to viewport guard against a zero size.
 */
#include "platform/presentation/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/installed.h"
#include "platform/display/screen.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene.h"

THRONG_REFLECT(platform::Camera, "platform.Camera", platform::Behaviour) {
  using C = platform::Camera;
  type.Field("fieldOfView", &C::fieldOfView)
      .Field("nearClipPlane", &C::nearClipPlane)
      .Field("farClipPlane", &C::farClipPlane)
      .Field("backgroundColor", &C::backgroundColor)
      .Field("depth", &C::depth);
}
THRONG_REFLECT(platform::Light, "platform.Light", platform::Behaviour) {
  type.Field("color", &platform::Light::color).Field("intensity", &platform::Light::intensity);
}

namespace platform {

Camera* Camera::main() {
  Camera* found = nullptr;
  SceneManager* scenes = Installed<SceneManager>::get();
  if (!scenes) return nullptr;
  scenes->ForEachObject(false, [&](SceneObject& o) {
    // The walk goes on after a match, so this test keeps the first one. A disabled tagged camera
    // does not end the search.
    if (found || o.tag != "MainCamera") return;
    if (Camera* c = o.GetComponent<Camera>(); c && c->enabled()) found = c;
  });
  return found;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  if (viewOverride_) return *viewOverride_;
  // The object looks along +z; the camera space looks along -z, so flip z.
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  // Only position and rotation are used, so scaling the object leaves the view unchanged. For an
  // unrotated camera at the origin, (0, 0, 5) becomes (0, 0, -5).
  const Transform& t = transform();
  const glm::mat4 world =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return flip * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
  return glm::perspective(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

float Camera::aspect() const {
  const Screen& s = gameObject().scenes().screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const Screen& s = gameObject().scenes().screen();
  return {s.width > 0 ? screen.x / static_cast<float>(s.width) : 0.0f,
          s.height > 0 ? screen.y / static_cast<float>(s.height) : 0.0f, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const Screen& s = gameObject().scenes().screen();
  return {viewport.x * static_cast<float>(s.width), viewport.y * static_cast<float>(s.height),
          viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ScreenProjection(*this)(world);
}

ScreenProjection::ScreenProjection(const Camera& camera)
    : view_(camera.worldToCameraMatrix()), projection_(camera.projectionMatrix(camera.aspect())) {
  const Screen& s = camera.gameObject().scenes().screen();
  width_ = static_cast<float>(s.width);
  height_ = static_cast<float>(s.height);
}

glm::vec3 ScreenProjection::operator()(const glm::vec3& world) const {
  const glm::vec4 view = view_ * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection_ * view;
  // With this projection w is the distance in front, so it is zero for a point in the camera's own
  // plane, where the divide is impossible.
  if (clip.w == 0.0f) return {0, 0, -view.z};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Maps -1..1 to pixels: ndc.x 0.5 on a 1920 wide screen gives 0.75 * 1920 = 1440. Points behind
  // the camera still get x and y, but mirrored, so callers must check that z is positive.
  return {(ndc.x * 0.5f + 0.5f) * width_, (ndc.y * 0.5f + 0.5f) * height_, -view.z};
}

}  // namespace platform
