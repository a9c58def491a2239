// Haptic feedback: the patterns the game plays and the facility that plays them.
#pragma once

#include <array>
#include <string_view>

namespace platform {

enum class HapticPattern { LightImpact, MediumImpact };

std::string_view HapticPatternName(HapticPattern pattern);  // "LightImpact", "MediumImpact"

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticPattern pattern) = 0;
};

// Has no device to drive: writes "[Haptics] <pattern>" to the log and counts the plays.
class LoggedHaptics final : public Haptics {
 public:
  void Play(HapticPattern pattern) override;

  int Count(HapticPattern pattern) const { return counts_[static_cast<int>(pattern)]; }
  int total() const { return counts_[0] + counts_[1]; }

 private:
  std::array<int, 2> counts_{};
};

}  // namespace platform
