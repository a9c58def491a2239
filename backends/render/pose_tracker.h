// Turns animation controllers into character poses frame after frame: reads the parameters the
// game sets, consumes the one-shot triggers ("Jump", "Dance", "Crying") and remembers when they
// fired, and eases each character from its last pose toward the new one. Owned by the renderer;
// keeps a little state per controller, dropped for controllers not seen for a while.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "backends/render/character_pose.h"

namespace platform {

class Animator;

class PoseTracker {
 public:
  // Parameters read, by name: bools "Walk", "Holding", "Waving", "Block", "IsLeader", "DJ"; floats
  // "WalkState", "DanceState", "DJState" (whole numbers picking a variant); "Jump" (trigger),
  // "Dance" and "Crying" (trigger or bool). A trigger that fires stays in effect until the
  // controller is rebound (the jump: for one jump).
  PoseInputs Read(Animator& animator);

  // The pose to draw this frame: Read, then eased from the previous frame's pose over
  // `deltaSeconds` (the first frame of a controller shows its pose at once).
  CharacterPose Pose(Animator& animator, float deltaSeconds);

  // Call once per drawn frame; forgets controllers that were not read for many frames.
  void EndFrame();
  size_t trackedCount() const { return tracks_.size(); }

 private:
  struct Track {
    int rebindCount = -1;
    float jumpAt = -1;
    float danceAt = -1;
    float cryAt = -1;
    bool hasPose = false;
    CharacterPose pose;
    uint64_t lastFrame = 0;
  };
  Track& TrackOf(Animator& animator);

  std::unordered_map<uint64_t, Track> tracks_;
  uint64_t frame_ = 1;
};

}  // namespace platform
