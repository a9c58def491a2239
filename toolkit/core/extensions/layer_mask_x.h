// Physics-layer mask test.
#pragma once

#include <cstdint>

namespace VantoraTools::Core::Extensions {

struct LayerMaskX {
  // true when bit (layer mod 32) of the mask is set; negative layers wrap the same way
  // (-1 is bit 31).
  static bool Contains(std::int32_t layerMask, std::int32_t layer) {
    return ((static_cast<std::uint32_t>(layerMask) >> (static_cast<std::uint32_t>(layer) & 31u)) &
            1u) != 0;
  }
};

}  // namespace VantoraTools::Core::Extensions
