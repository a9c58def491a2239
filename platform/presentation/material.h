// Materials: named colour and number properties that the renderer reads ("_BaseColor" is the main
// colour). Authored materials are shared, read-only assets; a renderer makes its own instance of a
// slot when code asks to change it (Renderer::GetMaterial).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/scene/asset.h"

namespace platform {

class Material : public Asset {
 public:
  struct ColorProperty {
    std::string name;
    Color value;
  };
  struct FloatProperty {
    std::string name;
    float value = 0;
  };

  // How the renderer shades it: "Lit" (default), "Unlit", "Stripes" (two colours in bands).
  std::string shader = "Lit";
  std::vector<ColorProperty> colors;
  std::vector<FloatProperty> floats;

  // White when the property is absent.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);  // adds the property if absent
  bool HasColor(std::string_view property) const;
  float GetFloat(std::string_view property) const;  // 0 when absent
  void SetFloat(std::string_view property, float value);
  // The main colour ("_BaseColor").
  Color color() const { return GetColor("_BaseColor"); }
  void SetMainColor(const Color& value) { SetColor("_BaseColor", value); }

  // A new material with the same properties; its name gets " (Instance)" as the engine does.
  std::unique_ptr<Material> Clone() const;
};

}  // namespace platform
