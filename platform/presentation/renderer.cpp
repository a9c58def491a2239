/*
 * Keeps a renderer's material slots and registers the renderer types for reflection. Both
 * SetSharedMaterials forms and the authored "materials" property end in AssignSlots, which
 * rebuilds the slots without instances. GetMaterial later fills in a slot's instance on demand,
 * and from then on DrawnMaterial prefers it, while GetSharedMaterial and the property's getter go
 * on giving the shared pointer.
 */
#include "platform/presentation/renderer.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"

THRONG_REFLECT(platform::Renderer, "platform.Renderer", platform::Component) {
  type.Field("enabled", &platform::Renderer::enabled).Field("mesh", &platform::Renderer::mesh);
  // Authored as the list of shared materials.
  type.Property<std::vector<platform::Material*>>(
      "materials", [](const platform::Renderer& r) { return r.sharedMaterials(); },
      [](platform::Renderer& r, std::vector<platform::Material*> m) {
        r.SetSharedMaterials(std::move(m));
      });
}
THRONG_REFLECT(platform::MeshRenderer, "platform.MeshRenderer", platform::Renderer) {}
THRONG_REFLECT(platform::SkinnedMeshRenderer, "platform.SkinnedMeshRenderer", platform::Renderer) {}

namespace platform {

const Material* Renderer::DrawnMaterial(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  const Slot& s = slots_[static_cast<size_t>(index)];
  return s.instance ? s.instance.get() : s.shared;
}

Material* Renderer::GetSharedMaterial(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  return slots_[static_cast<size_t>(index)].shared;
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (const Slot& s : slots_) out.push_back(s.shared);
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  AssignSlots(materials.data(), materials.size());
}

void Renderer::SetSharedMaterials(std::initializer_list<Material*> materials) {
  AssignSlots(materials.begin(), materials.size());
}

void Renderer::AssignSlots(Material* const* materials, size_t count) {
  slots_.clear();
  // clear() destroys the instances but keeps the capacity, so this reserves only when the room is
  // too small: a first call with 1 material reserves 4 slots, a later one with 3 reuses them, and
  // one with 6 reserves 6. An empty list reserves nothing.
  if (slots_.capacity() < count || (count > 0 && slots_.capacity() < kSlotRoom))
    slots_.reserve(std::max(count, kSlotRoom));
  for (size_t i = 0; i < count; ++i) slots_.push_back({materials[i], nullptr});
}

Material* Renderer::GetMaterial(int index) {
  if (index < 0 || index >= materialCount()) return nullptr;
  Slot& s = slots_[static_cast<size_t>(index)];
  if (!s.instance) {
    if (!s.shared) return nullptr;
    s.instance = s.shared->Clone();
  }
  return s.instance.get();
}

}  // namespace platform
