#include "backends/render/pose_tracker.h"

#include <cmath>

#include "platform/presentation/animator.h"
#include "platform/presentation/presentation_registry.h"

namespace platform {

namespace {

// Frames a controller may go unread before its state is dropped.
constexpr uint64_t kForgetAfterFrames = 120;
// How fast a pose follows a change of state (per second).
constexpr float kBlendRate = 12.0f;

// A cheap per-controller offset so that a crowd does not move in step.
float PhaseOf(uint64_t id) {
  uint64_t x = id * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  return static_cast<float>(x % 1000) / 1000.0f * 3.0f;
}

}  // namespace

PoseTracker::Track& PoseTracker::TrackOf(Animator& animator) {
  Track& track = tracks_[animator.GetInstanceID()];
  track.lastFrame = frame_;
  return track;
}

PoseInputs PoseTracker::Read(Animator& animator) {
  Track& track = TrackOf(animator);
  PoseInputs in;
  if (const PoseRule* rule = FindPoseRule(animator.controller)) {
    PoseReading reading(animator, track.memory);
    in = (*rule)(reading);
  }
  in.time = animator.stateTime();
  in.phase = PhaseOf(animator.GetInstanceID());
  return in;
}

CharacterPose PoseTracker::Pose(Animator& animator, float deltaSeconds) {
  const PoseInputs in = Read(animator);
  Track& track = tracks_[animator.GetInstanceID()];
  const CharacterPose target = CharacterPoses::Compute(in);
  if (!track.hasPose) {
    track.pose = target;
    track.hasPose = true;
  } else {
    const float dt = std::isfinite(deltaSeconds) ? std::max(0.0f, deltaSeconds) : 0.0f;
    track.pose = CharacterPoses::Blend(track.pose, target, 1.0f - std::exp(-kBlendRate * dt));
  }
  return track.pose;
}

void PoseTracker::EndFrame() {
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    if (frame_ - it->second.lastFrame > kForgetAfterFrames)
      it = tracks_.erase(it);
    else
      ++it;
  }
  ++frame_;
}

}  // namespace platform
