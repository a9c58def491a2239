// Gates: label and materials by type at creation, and the one-time use.
#include "game/track/portal.h"

#include "game/support/content_checks.h"
#include "game/track/custom_level.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/presentation/renderer.h"
#include "platform/reflection/type_registry.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/text.h"

// Content can put any 32-bit value in the enum, so the number itself is tested. The test relies on
// the four values running from 0 without gaps.
bool Portal::IsKnown(PortalTypes pType) {
  const auto v = static_cast<int32_t>(pType);
  return v >= 0 && v <= 3;
}

bool Portal::IsPositive(PortalTypes pType) {
  return pType == PortalTypes::Addition || pType == PortalTypes::Multiplication;
}

std::string Portal::LabelFor(PortalTypes pType, int pValue) {
  const std::string value = std::to_string(pValue);
  switch (pType) {
    case PortalTypes::Addition:
      return "+" + value;
    case PortalTypes::Substraction:
      return "-" + value;
    case PortalTypes::Multiplication:
      return "X" + value;
    case PortalTypes::Division:
      return "/" + value;
  }
  return {};
}

// Finds the parts the other methods reach through handles. Any of them may be missing, so each use
// tests its handle first.
void Portal::Awake() {
  _mr = gameObject().GetComponentInChildren<platform::MeshRenderer>(true);
  _collider = gameObject().GetComponentInChildren<platform::Collider>(true);
  _valueTxt = gameObject().GetComponentInChildren<platform::Text>(true);

  // A gate made without its operand (content that never set it) cannot be applied: the crowd's
  // arithmetic is defined for operands of 1 and more. It stays in the level, unusable.
  if (byValue < 1) {
    platform::Log::Error("Portal '" + ContentPlace(gameObject()) + "': byValue " +
                         std::to_string(byValue) + " is below 1; the gate is switched off");
    // Close() takes a disabled collider as a sign that the gate is out of use, so a gate switched
    // off here is not dimmed when a sibling is taken. Its label and materials are still set below.
    if (platform::Collider* collider = _collider.get()) collider->SetEnabled(false);
  }

  if (!IsKnown(portalType)) return;
  if (platform::Text* label = _valueTxt.get()) label->text = LabelFor(portalType, byValue);
  if (platform::MeshRenderer* mesh = _mr.get()) {
    const bool positive = IsPositive(portalType);
    // The order is the mesh's slot order: door first, border second.
    mesh->SetSharedMaterials({positive ? positiveDoorMat : negativeDoorMat,
                              positive ? positiveBorderMat : negativeBorderMat});
  }
}

std::vector<Portal*> Portal::Siblings() const {
  std::vector<Portal*> siblings;
  const platform::Transform* parent = gameObject().transform().parent();
  // Without the level test, all the gates placed directly under a level would count as one group
  // and close together.
  if (!parent || parent->gameObject().GetComponent<CustomLevel>()) return siblings;
  for (const platform::Transform* child : parent->children())
    if (Portal* other = child->gameObject().GetComponent<Portal>(); other && other != this)
      siblings.push_back(other);
  return siblings;
}

void Portal::Close() {
  platform::Collider* collider = _collider.get();
  // For a gate without a collider, _closed alone prevents a second dimming, which would leave
  // about 0.12 of the colour instead of 0.35.
  if (_closed || (collider && !collider->enabled())) return;
  if (collider) collider->SetEnabled(false);
  _closed = true;
  auto dim = [](platform::Color c) {
    return platform::Color(c.r * CLOSED_DIM, c.g * CLOSED_DIM, c.b * CLOSED_DIM, c.a * CLOSED_DIM);
  };
  // The shared list supplies only the number of slots; colours are read and written through
  // GetMaterial.
  if (platform::MeshRenderer* mesh = _mr.get())
    for (int slot = 0; slot < static_cast<int>(mesh->sharedMaterials().size()); ++slot)
      if (platform::Material* own = mesh->GetMaterial(slot))
        own->SetColor("_BaseColor", dim(own->color()));
  if (platform::Text* label = _valueTxt.get()) label->color = dim(label->color);
}

// Siblings() leaves this gate out, so the taken gate is never dimmed and closed() stays false for
// it. With its collider disabled, a later Close() on it returns at once.
void Portal::Deactivate() {
  if (platform::Collider* collider = _collider.get()) collider->SetEnabled(false);
  for (Portal* other : Siblings()) other->Close();
  // The shrink runs on after this call returns. InBack first swells the part slightly past its
  // size, then pulls it down to zero.
  if (platform::SceneObject* body = gfx.get())
    platform::DOScale(body->transform(), 0.0f, 0.25f).SetEase(platform::Ease::InBack);
  // IsPositive is false for an unknown type too, so without this return such a gate would play the
  // loss effect.
  if (!IsKnown(portalType)) return;
  platform::ParticleSystem* fx = IsPositive(portalType) ? positiveFX.get() : negativeFX.get();
  if (fx) fx->Play();
}

// Names stand in value order from 0. A new type also needs its place in IsKnown, IsPositive and
// LabelFor.
THRONG_REFLECT_ENUM(Portal::PortalTypes, "Portal+PortalTypes", "Addition", "Substraction",
                    "Multiplication", "Division");

THRONG_REFLECT(Portal, "Portal", platform::Behaviour) {
  type.Field("portalType", &Portal::portalType);
  type.Field("byValue", &Portal::byValue);
  // Accepts 1 and 100, refuses 0 and 101. A field that content leaves out keeps its default of 0,
  // which Awake deals with.
  RefuseOnLoad<Portal, int>(type, &Portal::byValue, [](const int& value) -> std::string {
    if (value >= 1 && value <= Portal::MAX_OPERAND) return {};
    return "a gate's operand byValue must be from 1 to " + std::to_string(Portal::MAX_OPERAND) +
           " (got " + std::to_string(value) +
           (value < 1 ? "; the crowd's arithmetic is not defined for it)"
                      : "; the crowd it would build is more than the game can hold)");
  });
  type.Field("gfx", &Portal::gfx)
      .Field("positiveDoorMat", &Portal::positiveDoorMat)
      .Field("positiveBorderMat", &Portal::positiveBorderMat)
      .Field("negativeDoorMat", &Portal::negativeDoorMat)
      .Field("negativeBorderMat", &Portal::negativeBorderMat)
      .Field("positiveFX", &Portal::positiveFX)
      .Field("negativeFX", &Portal::negativeFX);
}
