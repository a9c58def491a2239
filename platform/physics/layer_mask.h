// Physics layers 0 to 31 and masks of them, with the table of layer names that content sets once
// at start-up (the table is shared by the whole process, like the project's layer settings).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// A set of physics layers: bit n stands for layer n. Converts to and from its 32-bit value, so
// authored masks and mask arithmetic read as plain integers.
struct LayerMask {
  int32_t value = 0;
  // Authored as its 32-bit value (platform/reflection/field_codec.h).
  using AuthoredAs = int32_t;
  static constexpr const char* kAuthoredName = "LayerMask";

  constexpr LayerMask() = default;
  constexpr LayerMask(int32_t bits) : value(bits) {}    // NOLINT: implicit, as masks are numbers
  constexpr operator int32_t() const { return value; }  // NOLINT

  // True when the layer's bit is set. A layer outside 0..31 stands for its low five bits, as
  // shifting a bit by the layer number does.
  constexpr bool Contains(int layer) const {
    return ((static_cast<uint32_t>(value) >> (static_cast<uint32_t>(layer) & 31u)) & 1u) != 0;
  }

  // The mask of the named layers; names without a layer are left out.
  static int32_t GetMask(std::initializer_list<std::string_view> layerNames);
  template <class... Names>
  static int32_t GetMask(const Names&... layerNames) {
    return GetMask({std::string_view(layerNames)...});
  }
  // The layer with that name, or -1.
  static int NameToLayer(std::string_view layerName);
  // The layer's name; empty for an unnamed layer or one outside 0..31.
  static std::string LayerToName(int layer);

  // --- The name table ---
  // Names a layer (an empty name clears it). Returns false, with an error logged, for a layer
  // outside 0..31. When two layers share a name, NameToLayer finds the lower one.
  static bool SetLayerName(int layer, std::string_view name);
  // Back to the built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
  // 5 "UI"; the others unnamed.
  static void ResetLayerNames();
};

}  // namespace platform
