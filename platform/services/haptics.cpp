// The logged haptics stand-in.
#include "platform/services/haptics.h"

#include <string>

#include "platform/base/log.h"

namespace platform {

std::string_view HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::LightImpact:
      return "LightImpact";
    case HapticPattern::MediumImpact:
      return "MediumImpact";
  }
  return "Unknown";
}

void LoggedHaptics::Play(HapticPattern pattern) {
  // The enumerator's value is the index, LightImpact 0 and MediumImpact 1. A new pattern needs a
  // larger counts_ and another term in total().
  ++counts_[static_cast<int>(pattern)];
  Log::Message("[Haptics] " + std::string(HapticPatternName(pattern)));
}

}  // namespace platform
