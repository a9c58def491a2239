// Haptics that do nothing, for benchmarks that play the game: the logging default would time the
// log as well.
#pragma once

#include "platform/services/haptics.h"

namespace bench {

class SilentHaptics final : public platform::Haptics {
 public:
  void Play(platform::HapticPattern) override {}
};

}  // namespace bench
