// The clock seed of the unseeded shuffle.
#include "toolkit/core/extensions/list_x.h"

#include <chrono>

namespace VantoraTools::Core::Extensions {

std::int32_t ListX::ClockSeed() {
  // Milliseconds of the steady clock, folded to 32 bits the way a tick counter wraps.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

}  // namespace VantoraTools::Core::Extensions
