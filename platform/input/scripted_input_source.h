// An input source that replays a script of fingers, for tests, headless runs and autoplay. One
// event a line:
//
//   <game-clock seconds> down|move|up <x> <y> [finger]
//
// x and y are fractions of the screen (0 to 1, origin at the lower-left corner), turned into
// pixels with the input's screen size when the event is delivered. The finger id is a whole
// number from 0 to kMaxFinger, 0 when left out (finger 0 is also the primary pointer). Blank
// lines and lines starting with '#' are skipped. Times must not go backwards; a finger must be
// down to move or be lifted, and up to go down.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/input/input_source.h"

namespace platform {

class ScriptedInputSource : public InputSource {
 public:
  struct Step {
    double time = 0;  // game-clock seconds
    PointerEventKind kind = PointerEventKind::Down;
    glm::vec2 at{0.0f};  // fractions of the screen
    int finger = 0;
  };
  static constexpr int kMaxFinger = 31;

  // Throw ContentError "<sourceName>:<line>: expected ..., got '...'" for the first bad line, or
  // "<path>: cannot read the file".
  static std::unique_ptr<ScriptedInputSource> Parse(std::string_view text,
                                                    std::string_view sourceName);
  static std::unique_ptr<ScriptedInputSource> Load(const std::filesystem::path& path);

  explicit ScriptedInputSource(std::vector<Step> steps) : steps_(std::move(steps)) {}

  // Delivers the steps due by the input's game clock (finger 0). Without one, or with
  // useGameClock false, steps are due by `at.now` (the unscaled clock). Without a screen, the
  // default screen size turns fractions into pixels.
  void Poll(const PollContext& at, std::vector<PointerEvent>& out) override;
  bool useGameClock = true;

  const std::vector<Step>& steps() const { return steps_; }
  bool finished() const { return next_ == steps_.size(); }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
};

}  // namespace platform
