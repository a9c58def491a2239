// Portal: a gate across the track. Its label shows the operation and the operand ("+10", "X2"),
// it carries the gain or loss materials, and it shrinks away with an effect when the leader walks
// through it. The arithmetic is the crowd controller's; the gate supplies its type and value.
// Gates side by side under one parent object (a level's "Gates1", "Gates2" groups) are one choice:
// taking one closes the others of its group. A gate placed directly under its level stands alone.
// Owned by its level; used once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/presentation/material.h"
#include "platform/physics/shapes.h"
#include "platform/presentation/particle_system.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform {
class Collider;
class MeshRenderer;
class Text;
}  // namespace platform

class Portal : public platform::Behaviour {
 public:
  enum class PortalTypes : int32_t {
    Addition = 0,
    Substraction = 1,
    Multiplication = 2,
    Division = 3,
  };

  // ---- Authored ---------------------------------------------------------------------------------
  PortalTypes portalType = PortalTypes::Addition;
  // The operand; content outside [1, MAX_OPERAND] is refused when the gate's template or level
  // loads.
  int byValue = 0;
  // The largest operand a gate may have: larger ones would build crowds no phone can hold.
  static constexpr int MAX_OPERAND = 100;
  platform::Handle<platform::SceneObject> gfx;  // the part that shrinks away
  platform::Material* positiveDoorMat = nullptr;
  platform::Material* positiveBorderMat = nullptr;
  platform::Material* negativeDoorMat = nullptr;
  platform::Material* negativeBorderMat = nullptr;
  platform::Handle<platform::ParticleSystem> positiveFX;  // may be absent
  platform::Handle<platform::ParticleSystem> negativeFX;  // may be absent

  // Disables the trigger (the gate works once), shrinks `gfx` away and plays the effect of its
  // sign. Called by the leader just before the crowd controller applies the gate.
  void Deactivate();
  // The gates of this gate's group besides itself: the other gates under the same parent object,
  // unless that parent is the level itself (gates placed there stand alone).
  std::vector<Portal*> Siblings() const;
  // Calls pCall on every gate of this gate's group, this one included, in the authored order
  // (the parent's children); on this gate alone when it stands alone. Makes no list.
  template <class F>
  void ForEachInGroup(F&& pCall) const {
    const platform::Transform* parent = GroupParent();
    if (!parent) {
      pCall(const_cast<Portal&>(*this));
      return;
    }
    for (const platform::Transform* child : parent->children())
      if (Portal* gate = child->gameObject().GetComponent<Portal>()) pCall(*gate);
  }
  // A gate of a group whose other gate was taken: the trigger is disabled and the door, frame and
  // label are dimmed; it stays standing. Changes nothing on a gate already used or closed.
  void Close();
  // Whether Close() has dimmed this gate.
  bool closed() const { return _closed; }
  // The gate a leader takes when it walks into this one: of this gate and the open gates of its
  // group that the leader's box `pLeader` overlaps now, the one whose trigger centre is nearest
  // the leader across the track. A leader equally near two (on the divider between them) takes
  // the one leaving the smaller crowd from pHeadCount, so walking the divider never pays; then
  // the first in the group's order. Returns this gate when it is the only one touched.
  Portal& TakenBy(const platform::Bounds& pLeader, float pLeaderX, int pHeadCount);
  // How far apart two distances across the track may be and still count as equally near.
  static constexpr float DIVIDER_TOLERANCE = 0.05f;
  // How much of its colour a closed gate keeps (alpha included).
  static constexpr float CLOSED_DIM = 0.35f;

  // The label of a gate: "+{v}", "-{v}", "X{v}" or "/{v}"; empty for a type outside the four.
  static std::string LabelFor(PortalTypes pType, int pValue);
  // Whether a type adds to the crowd (gain colours and effect); false for a loss or an unknown
  // type.
  static bool IsPositive(PortalTypes pType);
  static bool IsKnown(PortalTypes pType);
  // The head count a crowd of pHeadCount has after a gate, as the crowd computes it: never below
  // one (the leader stays), a multiplication never shrinks it; a type outside the four and an
  // operand below one change nothing.
  static int HeadCountAfter(PortalTypes pType, int pValue, int pHeadCount);

  // ---- Readings ----
  platform::MeshRenderer* meshRenderer() const { return _mr.get(); }
  platform::Collider* trigger() const { return _collider.get(); }
  platform::Text* valueText() const { return _valueTxt.get(); }

 protected:
  void Awake() override;

 private:
  // The parent object of this gate's group; null when the gate stands alone.
  const platform::Transform* GroupParent() const;
  THRONG_REFLECT_FRIEND;
  platform::Handle<platform::MeshRenderer> _mr;
  platform::Handle<platform::Collider> _collider;
  platform::Handle<platform::Text> _valueTxt;
  bool _closed = false;
};
