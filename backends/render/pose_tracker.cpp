#include "backends/render/pose_tracker.h"

#include <cmath>

#include "platform/presentation/animator.h"

namespace platform {

namespace {

// Frames a controller may go unread before its state is dropped.
constexpr uint64_t kForgetAfterFrames = 120;
// How fast a pose follows a change of state (per second).
constexpr float kBlendRate = 12.0f;

int Variant(const Animator& a, std::string_view name) {
  const float v = a.GetFloat(name);
  return std::isfinite(v) ? static_cast<int>(std::floor(v + 0.5f)) : 0;
}

// A trigger fired since the last read sets `firedAt`; a bool of the same name is read as it is.
bool Latched(Animator& a, std::string_view name, float now, float& firedAt) {
  const AnimatorParameter* p = a.FindParameter(name);
  if (!p) return false;
  if (p->type == AnimatorParameterType::Trigger) {
    if (a.ConsumeTrigger(name)) firedAt = now;
    return firedAt >= 0;
  }
  if (p->type == AnimatorParameterType::Bool) {
    if (!p->boolValue)
      firedAt = -1;
    else if (firedAt < 0)
      firedAt = now;
    return p->boolValue;
  }
  return false;
}

// A cheap per-controller offset so that a crowd does not move in step.
float PhaseOf(uint64_t id) {
  uint64_t x = id * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  return static_cast<float>(x % 1000) / 1000.0f * 3.0f;
}

}  // namespace

PoseTracker::Track& PoseTracker::TrackOf(Animator& animator) {
  Track& track = tracks_[animator.GetInstanceID()];
  if (track.rebindCount != animator.rebindCount()) {
    const bool hadPose = track.hasPose;
    const CharacterPose pose = track.pose;
    track = Track{};
    track.rebindCount = animator.rebindCount();
    track.hasPose = hadPose;
    track.pose = pose;
  }
  track.lastFrame = frame_;
  return track;
}

PoseInputs PoseTracker::Read(Animator& animator) {
  Track& track = TrackOf(animator);
  PoseInputs in;
  const float now = animator.stateTime();
  in.time = now;
  in.phase = PhaseOf(animator.GetInstanceID());
  in.walk = animator.GetBool("Walk");
  in.holding = animator.GetBool("Holding");
  in.waving = animator.GetBool("Waving");
  in.block = animator.GetBool("Block");
  in.discJockey = animator.GetBool("DJ");
  in.walkVariant = Variant(animator, "WalkState");
  in.danceVariant = Variant(animator, "DanceState");
  in.discJockeyVariant = Variant(animator, "DJState");
  in.dancing = Latched(animator, "Dance", now, track.danceAt);
  in.crying = Latched(animator, "Crying", now, track.cryAt);
  if (animator.ConsumeTrigger("Jump")) track.jumpAt = now;
  if (track.jumpAt >= 0) {
    in.jumpAge = now - track.jumpAt;
    if (in.jumpAge > CharacterPoses::kJumpSeconds || in.jumpAge < 0) {
      track.jumpAt = -1;
      in.jumpAge = -1;
    }
  }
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
