/*
 * Keeps one process-wide table of 32 layer names and translates between names, numbers and mask
 * bits. A mask from GetMask reflects the names at the time of the call and does not follow later
 * renames.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/base/log.h"

namespace platform {

namespace {

std::array<std::string, 32> DefaultNames() {
  std::array<std::string, 32> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = DefaultNames();
  return names;
}

}  // namespace

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  uint32_t bits = 0;
  for (std::string_view name : layerNames) {
    const int layer = NameToLayer(name);
    // With the default names, "Water" and "UI" set bits 4 and 5, giving 16 + 32 = 48. The shift is
    // unsigned because layer 31 lands on the sign bit.
    if (layer >= 0) bits |= 1u << static_cast<uint32_t>(layer);
  }
  return static_cast<int32_t>(bits);
}

int LayerMask::NameToLayer(std::string_view layerName) {
  // Unnamed layers hold empty strings, so the loop would otherwise return the first of them, layer
  // 3 in the default table.
  if (layerName.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < 32; ++i)
    if (names[static_cast<size_t>(i)] == layerName) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= 32) {
    Log::Error("[Physics] Layer " + std::to_string(layer) +
               " cannot be named: layers are numbered 0 to 31");
    return false;
  }
  Names()[static_cast<size_t>(layer)] = std::string(name);
  return true;
}

void LayerMask::ResetLayerNames() {
  Names() = DefaultNames();
}

}  // namespace platform
