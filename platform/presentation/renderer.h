// Mesh and skinned-mesh renderers: which mesh to draw and with which materials. Slots hold
// shared material assets; GetMaterial(i) gives the renderer's own instance of slot i, made on first
// use and owned by the renderer, so changing it never touches the shared asset.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/presentation/material.h"
#include "platform/scene/component.h"

namespace platform {

class Renderer : public Component {
 public:
  bool enabled = true;
  // A mesh the renderer knows by name: a built-in one ("Cube", "Sphere", "Cylinder", "Capsule",
  // "Plane", "Quad", "Character", "Confetti" ...) or one registered by a layer above
  // (presentation_registry.h), such as a game's props.
  std::string mesh = "Cube";

  int materialCount() const { return static_cast<int>(slots_.size()); }
  // The material drawn in slot i: the renderer's own instance if one was made, else the shared one.
  // Null for a bad index or an empty slot.
  const Material* DrawnMaterial(int index) const;
  // The shared asset in slot i (null for a bad index).
  Material* GetSharedMaterial(int index) const;
  std::vector<Material*> sharedMaterials() const;
  // Replaces every slot with these shared materials; instances made before are dropped. The slots
  // are kept with room for a few materials (kSlotRoom), so that a renderer given other materials
  // in play (a prop's second face, a door's colour) does not allocate for them; the braced form
  // allocates nothing else.
  void SetSharedMaterials(const std::vector<Material*>& materials);
  void SetSharedMaterials(std::initializer_list<Material*> materials);
  // This renderer's own instance of slot i, made from the shared material on first use. Null for a
  // bad index or an empty slot.
  Material* GetMaterial(int index);
  Material* material() { return GetMaterial(0); }

 private:
  struct Slot {
    Material* shared = nullptr;
    std::unique_ptr<Material> instance;
  };
  static constexpr size_t kSlotRoom = 4;
  void AssignSlots(Material* const* materials, size_t count);
  std::vector<Slot> slots_;
};

class MeshRenderer : public Renderer {};

// Drawn in the pose its object's animation controller gives.
class SkinnedMeshRenderer : public Renderer {};

}  // namespace platform
