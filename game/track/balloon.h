// Balloon: a decorative prop that has no effect on play. When created it shows one of its shapes
// (its direct children) at random, then colours it from the palette or, with the authored chance,
// gives it the special striped material. Every frame it leans away from the way it moved since
// the previous frame, up to maxAngle about each horizontal axis, and rights itself at rest.
//
// The balloon owns nothing: its shapes are its children, materials are shared assets, and the
// colour goes to the renderer's own instance of the coloured slot. Random draws come from the
// game's random source (CrowdRandom), so tests can seed them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/color.h"
#include "platform/presentation/material.h"
#include "platform/presentation/renderer.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

class Balloon : public platform::Behaviour {
 public:
  // ---- Authored (no built-in defaults) ----
  float rotationSpeed = 0;            // per second, toward the sway angle
  float angleRatio = 0;               // degrees of tilt per unit moved in one frame
  float maxAngle = 0;                 // largest tilt about x and about z, degrees
  float prideMaterialPercentage = 0;  // chance of the special material, percent
  platform::Material* prideBalloonMat = nullptr;
  std::vector<platform::Color> balloonColors;

  // ---- Readings ----
  // The shapes in child order; exactly one of them is shown.
  const std::vector<platform::Handle<platform::SceneObject>>& balloons() const { return _balloons; }
  platform::MeshRenderer* meshRenderer() const { return _mr.get(); }
  // The material slot that carries the balloon's colour (or the special material).
  int colouredSlot() const { return _slot; }
  const glm::vec3& angleVector() const { return _angleVector; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  THRONG_REFLECT_FRIEND;
  // The last slot whose material's name contains "Balloon"; 0 when none does.
  static int ColouredSlot(const platform::Renderer& pRenderer);

  platform::Transform* _transform = nullptr;
  // The parent's world rotation as last read, and what it was read from.
  const platform::Transform* _parent = nullptr;
  uint64_t _parentStaleCount = 0;
  glm::quat _parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // What a frame's sway is computed from (compared bit for bit, so no padding), and the last
  // one that left the rotation unchanged.
  struct Sway {
    glm::quat local, parentRotation;
    glm::vec3 angles;
    float t;
    float hasParent;
  };
  static_assert(sizeof(Sway) == 13 * sizeof(float));
  Sway _heldSway{};
  bool _held = false;
  platform::Handle<platform::MeshRenderer> _mr;
  glm::vec3 _previousPos{0.0f};
  glm::vec3 _posDelta{0.0f};
  glm::vec3 _angleVector{0.0f};
  std::vector<platform::Handle<platform::SceneObject>> _balloons;
  int _slot = 0;
};
