// Balloons: shape and colour at creation, sway every frame.
#include "game/track/balloon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/support/crowd_random.h"
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/transform.h"

int Balloon::ColouredSlot(const platform::Renderer& pRenderer) {
  int slot = 0;
  // The loop does not stop at a match, so a later slot overrides an earlier one: with matches in
  // slots 1 and 2 the result is 2. Empty slots are skipped.
  for (int i = 0; i < pRenderer.materialCount(); ++i)
    if (const platform::Material* m = pRenderer.GetSharedMaterial(i);
        m && m->name().find("Balloon") != std::string::npos)
      slot = i;
  return slot;
}

void Balloon::Awake() {
  _transform = &transform();
  for (platform::Transform* child : std::vector(_transform->children())) {
    _balloons.emplace_back(&child->gameObject());
    child->gameObject().SetActive(false);
  }
  // A balloon without shapes shows nothing and has nothing to colour.
  if (_balloons.empty()) return;
  // The integer Range must leave out its upper bound: three shapes allow only 0, 1 and 2 as an
  // index.
  platform::SceneObject& shape =
      *_balloons[static_cast<size_t>(CrowdRandom::Range(0, static_cast<int>(_balloons.size())))];
  shape.SetActive(true);

  _mr = shape.GetComponentInChildren<platform::MeshRenderer>(true);
  platform::MeshRenderer* renderer = _mr.get();
  if (!renderer || renderer->materialCount() == 0) return;
  _slot = ColouredSlot(*renderer);

  // At 5 percent a draw of 3.2 takes the special material and 40 takes the palette; with no
  // special material set, the palette is used whatever the draw.
  const float draw = CrowdRandom::Range(0.0f, 100.0f);
  if (draw <= prideMaterialPercentage && prideBalloonMat) {
    std::vector<platform::Material*> materials = renderer->sharedMaterials();
    materials[static_cast<size_t>(_slot)] = prideBalloonMat;
    renderer->SetSharedMaterials(std::move(materials));
  } else if (!balloonColors.empty()) {
    const platform::Color colour = balloonColors[static_cast<size_t>(
        CrowdRandom::Range(0, static_cast<int>(balloonColors.size())))];
    if (platform::Material* own = renderer->GetMaterial(_slot)) own->SetMainColor(colour);
  }
}

void Balloon::Update() {
  const float dt = platform::engine().clock().deltaTime();
  const glm::vec3 position = _transform->position();
  _posDelta = _previousPos - position;
  const float limit = std::abs(maxAngle);
  _angleVector = glm::vec3(std::clamp(_posDelta.z * angleRatio, -limit, limit), 0.0f,
                           std::clamp(-_posDelta.x * angleRatio, -limit, limit));
  const float t = std::clamp(dt * rotationSpeed, 0.0f, 1.0f);
  // The world rotation and its setter, with the parent's rotation (a walk to the root) read once,
  // and again only when the parent or one above it changed: position() above has just read the
  // parent's world matrix, so an unchanged stale count means an unchanged chain.
  const platform::Transform* parent = _transform->parent();
  if (parent && (parent != _parent || parent->staleCount() != _parentStaleCount)) {
    _parent = parent;
    _parentStaleCount = parent->staleCount();
    _parentRotation = parent->rotation();
  }
  const glm::quat local = _transform->localRotation();
  const Sway sway{local, parent ? _parentRotation : glm::quat(1, 0, 0, 0), _angleVector, t,
                  parent ? 1.0f : 0.0f};
  _previousPos = position;
  // The same sway as a frame that left the rotation as it was leaves it so again.
  if (_held && std::memcmp(&sway, &_heldSway, sizeof sway) == 0) return;
  const glm::quat world = parent ? _parentRotation * local : local;
  const glm::quat wanted = glm::slerp(world, platform::EulerToQuat(_angleVector), t);
  const glm::quat next = parent ? glm::normalize(glm::inverse(_parentRotation) * wanted) : wanted;
  // Set only when it turns (bit for bit): a balloon at rest keeps its world matrix and its
  // shapes'.
  _held = std::memcmp(&next, &local, sizeof next) == 0;
  if (_held)
    _heldSway = sway;
  else
    _transform->SetLocalRotation(next);
}

THRONG_REFLECT(Balloon, "Balloon", platform::Behaviour) {
  using B = Balloon;
  type.Field("rotationSpeed", &B::rotationSpeed)
      .Field("angleRatio", &B::angleRatio)
      .Field("maxAngle", &B::maxAngle)
      .Field("prideMaterialPercentage", &B::prideMaterialPercentage)
      .Field("prideBalloonMat", &B::prideBalloonMat)
      .Field("balloonColors", &B::balloonColors);
}
