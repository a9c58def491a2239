// Gates: label and materials by type at creation, and the one-time use.
#include "game/track/portal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/support/content_checks.h"
#include "game/track/custom_level.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/presentation/renderer.h"
#include "platform/reflection/type_registry.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/text.h"

// A range test works because the enumerators run from 0 to 3 without gaps. A new type needs this
// bound moved, and a case in both switches below.
bool Portal::IsKnown(PortalTypes pType) {
  const auto v = static_cast<int32_t>(pType);
  return v >= 0 && v <= 3;
}

bool Portal::IsPositive(PortalTypes pType) {
  return pType == PortalTypes::Addition || pType == PortalTypes::Multiplication;
}

// Works out the count without touching the crowd, so TakenBy can compare gates before one is
// taken.
int Portal::HeadCountAfter(PortalTypes pType, int pValue, int pHeadCount) {
  const float n = static_cast<float>(pHeadCount);
  const float v = static_cast<float>(pValue);
  // Operands below 1 leave here, so the division below cannot meet a zero.
  if (pValue < 1) return pHeadCount;
  switch (pType) {
    case PortalTypes::Addition:
      return pHeadCount + pValue;
    case PortalTypes::Substraction:
      // The floor keeps the leader: 5 heads through "-10" leave 1, not -5.
      return std::max(1, pHeadCount - pValue);
    case PortalTypes::Multiplication:
      return std::max(pHeadCount, static_cast<int>(std::nearbyint(v * n)));
    case PortalTypes::Division:
      // In the default rounding mode nearbyint sends halves to the even number: 5 heads through
      // "/2" are 2.5 and leave 2, while 7 are 3.5 and leave 4.
      return std::max(1, static_cast<int>(std::nearbyint(n / v)));
  }
  return pHeadCount;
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

// Finds the gate's parts below it, then sets its look from its type. Each part may be missing, so
// every use tests its handle first.
void Portal::Awake() {
  _mr = gameObject().GetComponentInChildren<platform::MeshRenderer>(true);
  _collider = gameObject().GetComponentInChildren<platform::Collider>(true);
  _valueTxt = gameObject().GetComponentInChildren<platform::Text>(true);

  // A gate made without its operand (content that never set it) cannot be applied: the crowd's
  // arithmetic is defined for operands of 1 and more. It stays in the level, unusable.
  if (byValue < 1) {
    platform::Log::Error("Portal '" + ContentPlace(gameObject()) + "': byValue " +
                         std::to_string(byValue) + " is below 1; the gate is switched off");
    if (platform::Collider* collider = _collider.get()) collider->SetEnabled(false);
  }

  // A type outside the four has no label or sign, so the gate keeps the text and materials it was
  // authored with.
  if (!IsKnown(portalType)) return;
  if (platform::Text* label = _valueTxt.get()) label->text = LabelFor(portalType, byValue);
  if (platform::MeshRenderer* mesh = _mr.get()) {
    const bool positive = IsPositive(portalType);
    // Slot 0 takes the door and slot 1 the border. This has to come before the loop below, which
    // works on the materials assigned here.
    mesh->SetSharedMaterials({positive ? positiveDoorMat : negativeDoorMat,
                              positive ? positiveBorderMat : negativeBorderMat});
    // The gate's own copies of its materials, which Close dims, made now rather than when the
    // crowd walks through the other gate of the pair.
    for (int slot = 0; slot < mesh->materialCount(); ++slot)
      if (platform::Material* own = mesh->GetMaterial(slot))
        own->SetColor("_BaseColor", own->color());
  }
}

const platform::Transform* Portal::GroupParent() const {
  const platform::Transform* parent = gameObject().transform().parent();
  // A parent that carries CustomLevel is the level itself, not a group. Without this test all
  // gates placed directly under a level would close each other.
  if (!parent || parent->gameObject().GetComponent<CustomLevel>()) return nullptr;
  return parent;
}

std::vector<Portal*> Portal::Siblings() const {
  std::vector<Portal*> siblings;
  ForEachInGroup([&](Portal& pOther) {
    if (&pOther != this) siblings.push_back(&pOther);
  });
  return siblings;
}

// Walks the group once, keeping the best gate so far. The infinite starting distance lets the
// first gate measured win whatever its count, so the 0 in takenCount is never compared with a real
// one.
Portal& Portal::TakenBy(const platform::Bounds& pLeader, float pLeaderX, int pHeadCount) {
  Portal* taken = this;
  float takenDistance = std::numeric_limits<float>::infinity();
  int takenCount = 0;
  // The group in its authored order, this gate among them, so ties resolve the same way whichever
  // gate's contact the physics reports first.
  ForEachInGroup([&](Portal& pCandidate) {
    Portal* candidate = &pCandidate;
    const platform::Collider* trigger = candidate->trigger();
    // This gate skips the tests because the leader's contact with it is the reason for the call.
    // Other gates must have an enabled trigger, be open and overlap the leader.
    if (candidate != this) {
      if (!trigger || !trigger->enabled() || candidate->closed()) return;
      if (!trigger->bounds().Intersects(pLeader)) return;
    }
    // Only this gate can get here without a trigger, and its own position then stands in for the
    // trigger's centre.
    const float centreX = trigger ? trigger->bounds().center().x
                                  : candidate->transform().position().x;
    const float distance = std::abs(centreX - pLeaderX);
    const int count = HeadCountAfter(candidate->portalType, candidate->byValue, pHeadCount);
    // With gates centred at x -2 and 2 and the leader at 0.01, the distances are 2.01 and 1.99, a
    // tie within 0.05. For 10 heads, "+10" would leave 20 and "-5" leaves 5, so the loss is taken.
    const bool nearer = distance < takenDistance - DIVIDER_TOLERANCE;
    const bool asNear = !nearer && distance <= takenDistance + DIVIDER_TOLERANCE;
    // The strict comparison keeps the earlier gate when two are equally near and leave the same
    // count.
    if (nearer || (asNear && count < takenCount)) {
      taken = candidate;
      takenDistance = distance;
      takenCount = count;
    }
  });
  return *taken;
}

void Portal::Close() {
  platform::Collider* collider = _collider.get();
  // A gate that was used has its trigger off, so it is neither dimmed nor marked closed. The flag
  // also covers a gate without a trigger; a second pass would dim the colours again, from 0.35 to
  // about 0.12 of the original.
  if (_closed || (collider && !collider->enabled())) return;
  if (collider) collider->SetEnabled(false);
  _closed = true;
  auto dim = [](platform::Color c) {
    return platform::Color(c.r * CLOSED_DIM, c.g * CLOSED_DIM, c.b * CLOSED_DIM, c.a * CLOSED_DIM);
  };
  if (platform::MeshRenderer* mesh = _mr.get())
    for (int slot = 0; slot < mesh->materialCount(); ++slot)
      if (platform::Material* own = mesh->GetMaterial(slot))
        own->SetColor("_BaseColor", dim(own->color()));
  if (platform::Text* label = _valueTxt.get()) label->color = dim(label->color);
}

// Switches its own trigger off first, then closes the rest of the group, so one choice uses up all
// its gates.
void Portal::Deactivate() {
  if (platform::Collider* collider = _collider.get()) collider->SetEnabled(false);
  ForEachInGroup([this](Portal& pOther) {
    if (&pOther != this) pOther.Close();
  });
  // InBack swells the body slightly before it shrinks to nothing over a quarter of a second.
  if (platform::SceneObject* body = gfx.get())
    platform::DOScale(body->transform(), 0.0f, 0.25f).SetEase(platform::Ease::InBack);
  // An unknown type has no sign to pick an effect by, but its group has been closed by now all the
  // same.
  if (!IsKnown(portalType)) return;
  platform::ParticleSystem* fx = IsPositive(portalType) ? positiveFX.get() : negativeFX.get();
  if (fx) fx->Play();
}

// The names follow the enumerators' order, 0 to 3, and must be kept in step with it.
THRONG_REFLECT_ENUM(Portal::PortalTypes, "Portal+PortalTypes", "Addition", "Substraction",
                    "Multiplication", "Division");

THRONG_REFLECT(Portal, "Portal", platform::Behaviour) {
  type.Field("portalType", &Portal::portalType);
  type.Field("byValue", &Portal::byValue);
  // Both ends are allowed: 1 and 100 load, 0 and 101 are refused, each with its own reason. Awake
  // tests the lower bound again for a gate whose operand was never set.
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
