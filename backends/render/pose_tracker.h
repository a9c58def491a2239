// Turns animation controllers into character poses frame after frame: asks the pose rule
// registered for the controller's name (presentation_registry.h) which motions play, keeping the
// rule's memory of fired triggers per controller, and eases each character from its last pose
// toward the new one. A controller no rule serves stands idle. Owned by the renderer; keeps a
// little state per controller, dropped for controllers not seen for a while.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "backends/render/character_pose.h"

namespace platform {

class Animator;

class PoseTracker {
 public:
  // The motions of this frame: the registered rule's reading of the controller, on the
  // controller's clock, with a per-controller phase so that a crowd does not move in step.
  PoseInputs Read(Animator& animator);

  // The pose to draw this frame: Read, then eased from the previous frame's pose over
  // `deltaSeconds` (the first frame of a controller shows its pose at once).
  CharacterPose Pose(Animator& animator, float deltaSeconds);

  // Call once per drawn frame; forgets controllers that were not read for many frames.
  void EndFrame();
  size_t trackedCount() const { return tracks_.size(); }

 private:
  struct Track {
    PoseMemory memory;
    bool hasPose = false;
    CharacterPose pose;
    uint64_t lastFrame = 0;
  };
  Track& TrackOf(Animator& animator);

  std::unordered_map<uint64_t, Track> tracks_;
  uint64_t frame_ = 1;
};

}  // namespace platform
