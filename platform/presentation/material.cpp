/*
 * Keeps colours and numbers in two separate vectors, each searched from the front by exact name.
 * If authored data repeats a name, the first entry is the one both read and overwritten. The
 * setters append a name they don't find, so the order of existing entries never changes here.
 */
#include "platform/presentation/material.h"

#include "platform/reflection/type_registry.h"

THRONG_REFLECT(platform::Material::ColorProperty, "platform.Material+ColorProperty") {
  type.Field("name", &platform::Material::ColorProperty::name)
      .Field("value", &platform::Material::ColorProperty::value);
}
THRONG_REFLECT(platform::Material::FloatProperty, "platform.Material+FloatProperty") {
  type.Field("name", &platform::Material::FloatProperty::name)
      .Field("value", &platform::Material::FloatProperty::value);
}
THRONG_REFLECT(platform::Material, "platform.Material", platform::Asset) {
  type.Field("shader", &platform::Material::shader)
      .Field("colors", &platform::Material::colors)
      .Field("floats", &platform::Material::floats);
}

namespace platform {

Color Material::GetColor(std::string_view property) const {
  for (const ColorProperty& p : colors)
    if (p.name == property) return p.value;
  return Color::white();
}

void Material::SetColor(std::string_view property, const Color& value) {
  for (ColorProperty& p : colors)
    if (p.name == property) {
      p.value = value;
      return;
    }
  // The name is copied into a string of its own, as the view may not outlive the call.
  colors.push_back({std::string(property), value});
}

// Tells a missing colour from one that is really white, which GetColor can't.
bool Material::HasColor(std::string_view property) const {
  for (const ColorProperty& p : colors)
    if (p.name == property) return true;
  return false;
}

float Material::GetFloat(std::string_view property) const {
  for (const FloatProperty& p : floats)
    if (p.name == property) return p.value;
  return 0;
}

void Material::SetFloat(std::string_view property, float value) {
  for (FloatProperty& p : floats)
    if (p.name == property) {
      p.value = value;
      return;
    }
  floats.push_back({std::string(property), value});
}

// The vectors are copied by value, so setting a property on the copy leaves the source as it was.
std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>();
  copy->shader = shader;
  copy->colors = colors;
  copy->floats = floats;
  copy->SetName(name() + " (Instance)");
  return copy;
}

}  // namespace platform
