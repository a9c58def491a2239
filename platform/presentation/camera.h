// Cameras: what the renderer looks through. The view comes from the object's transform unless code
// overrides the world-to-camera matrix; the projection from the vertical field of view.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace platform {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor = Color::FromBytes(49, 77, 121);
  int depth = 0;  // cameras draw in ascending depth

  // The first enabled camera tagged "MainCamera" in the loaded scenes, or null.
  static Camera* main();

  // World to camera space (camera looking down its -z, as the renderer expects).
  glm::mat4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const glm::mat4& m) { viewOverride_ = m; }
  void ResetWorldToCameraMatrix() { viewOverride_.reset(); }
  bool hasViewOverride() const { return viewOverride_.has_value(); }
  glm::mat4 projectionMatrix(float aspect) const;

  // Screen pixels (origin lower-left) to viewport fractions (0..1); z passes through.
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  // World point to screen pixels; z is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  float aspect() const;  // the screen's width over height

 private:
  std::optional<glm::mat4> viewOverride_;
};

// WorldToScreenPoint for many points at once: the camera's matrices and the screen's size are
// read when it is made, so it holds only while neither the camera nor the screen changes.
class ScreenProjection {
 public:
  explicit ScreenProjection(const Camera& camera);
  glm::vec3 operator()(const glm::vec3& world) const;

 private:
  glm::mat4 view_;
  glm::mat4 projection_;
  float width_ = 0, height_ = 0;
};

// A directional light for the renderer's simple lighting: shines along the object's forward.
class Light : public Behaviour {
 public:
  Color color = Color::white();
  float intensity = 1;
};

}  // namespace platform
