/*
 * Computes the pose of a group camera from its child cameras, which are fetched again on each
 * update and addressed by their position in that list. A child is updated before its State() is
 * read, since State() only holds the result of its last update. The mixing group averages its
 * children, the blend list derives its current step from elapsed time alone, and the two switching
 * groups choose a child and hand it to ShowChild, which keeps all the blending state. A group with
 * no child to use can fall back to its own transform.
 */
#include "platform/presentation/virtual_camera_groups.h"

#include <algorithm>
#include <cmath>

#include "platform/presentation/animator.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

THRONG_REFLECT(platform::BlendListInstruction, "platform.BlendListInstruction") {
  using C = platform::BlendListInstruction;
  type.Field("camera", &C::camera).Field("hold", &C::hold).Field("blend", &C::blend);
}
THRONG_REFLECT(platform::StateDrivenInstruction, "platform.StateDrivenInstruction") {
  using C = platform::StateDrivenInstruction;
  type.Field("value", &C::value).Field("camera", &C::camera);
}
THRONG_REFLECT(platform::MixingCamera, "platform.MixingCamera", platform::VirtualCameraBase) {
  type.Field("weights", &platform::MixingCamera::weights);
}
THRONG_REFLECT(platform::BlendListCamera, "platform.BlendListCamera", platform::VirtualCameraBase) {
  using C = platform::BlendListCamera;
  type.Field("instructions", &C::instructions).Field("loop", &C::loop);
}
THRONG_REFLECT(platform::SwitchingCameraGroup, "platform.SwitchingCameraGroup",
               platform::VirtualCameraBase) {
  type.Abstract();
  type.Field("defaultBlend", &platform::SwitchingCameraGroup::defaultBlend);
}
THRONG_REFLECT(platform::ClearShotCamera, "platform.ClearShotCamera",
               platform::SwitchingCameraGroup) {
  type.Field("lookAt", &platform::ClearShotCamera::lookAt);
}
THRONG_REFLECT(platform::StateDrivenCamera, "platform.StateDrivenCamera",
               platform::SwitchingCameraGroup) {
  using C = platform::StateDrivenCamera;
  type.Field("animatedTarget", &C::animatedTarget)
      .Field("parameter", &C::parameter)
      .Field("instructions", &C::instructions);
}

namespace platform {

namespace {

// The list holds live children only, so disabling one shifts the index of those after it. An index
// out of range gives null, not another child.
VirtualCameraBase* ChildAt(const std::vector<VirtualCameraBase*>& children, int index) {
  return index >= 0 && static_cast<size_t>(index) < children.size()
             ? children[static_cast<size_t>(index)]
             : nullptr;
}

}  // namespace

// ----- Mixing -----------------------------------------------------------------------------

void MixingCamera::UpdateCameraState(float deltaTime) {
  const std::vector<VirtualCameraBase*> children = ChildCameras();
  glm::vec3 position(0.0f);
  glm::vec4 rotation(0.0f);
  float fov = 0, total = 0;
  glm::quat first(1.0f, 0.0f, 0.0f, 0.0f);
  for (size_t i = 0; i < children.size(); ++i) {
    const float w = i < weights.size() ? std::max(weights[i], 0.0f) : 1.0f;
    // The negated test also skips a NaN weight. A skipped child is not updated.
    if (!(w > 0.0f)) continue;
    children[i]->UpdateCameraState(deltaTime);
    const CameraPose& p = children[i]->State();
    glm::quat q = p.rotation;
    // The total is still 0 only at the first child that counts, which sets the hemisphere for the
    // others; q and -q are the same rotation but would cancel in a sum.
    if (total == 0.0f) first = q;
    if (glm::dot(first, q) < 0.0f) q = -q;  // the same hemisphere, so the mean turns the short way
    position += p.position * w;
    rotation += glm::vec4(q.x, q.y, q.z, q.w) * w;
    fov += p.fieldOfView * w;
    total += w;
  }
  if (!(total > 0.0f)) {
    state_ = PoseOfTransform();
    return;
  }
  // Dividing by the total lets weights have any scale: with 3 and 1, the group stands a quarter of
  // the way from the first child to the second. The rotation needs no division because normalising
  // removes the scale; note that glm::quat takes w first.
  state_.position = position / total;
  state_.rotation = glm::normalize(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
  state_.fieldOfView = fov / total;
}

// ----- Blend list -------------------------------------------------------------------------

void BlendListCamera::OnEnable() {
  elapsed_ = 0;
  VirtualCameraBase::OnEnable();
}

void BlendListCamera::UpdateCameraState(float deltaTime) {
  elapsed_ += std::max(deltaTime, 0.0f);
  const std::vector<VirtualCameraBase*> children = ChildCameras();
  if (instructions.empty() || children.empty()) {
    state_ = PoseOfTransform();
    return;
  }
  // Seconds that instruction i spends blending in. The first counts as a cut, also when a loop
  // comes back to it.
  auto blendTime = [&](size_t i) {
    return i == 0 || instructions[i].blend.Cuts() ? 0.0f : instructions[i].blend.time;
  };
  float total = 0;
  for (size_t i = 0; i < instructions.size(); ++i)
    total += blendTime(i) + std::max(instructions[i].hold, 0.0f);
  float t = elapsed_;
  // Say the first step holds 1 second and the second blends for 0.5 and holds 2, so the total is
  // 3.5. At 4.7 seconds the looped time is 1.2, which is 0.2 into the second step and 40% through
  // its blend. The check on the total avoids fmod by zero.
  if (loop && total > 0.0f) t = std::fmod(t, total);

  size_t at = instructions.size() - 1;
  float local = 0, start = 0;
  for (size_t i = 0; i < instructions.size(); ++i) {
    const float length = blendTime(i) + std::max(instructions[i].hold, 0.0f);
    // The last step takes whatever time is left, so a list that does not loop stays on it.
    if (t < start + length || i + 1 == instructions.size()) {
      at = i;
      local = t - start;
      break;
    }
    start += length;
  }
  VirtualCameraBase* current = ChildAt(children, instructions[at].camera);
  if (!current) {
    state_ = PoseOfTransform();
    return;
  }
  current->UpdateCameraState(deltaTime);
  const float blending = blendTime(at);
  VirtualCameraBase* previous = at > 0 ? ChildAt(children, instructions[at - 1].camera) : nullptr;
  // A child that follows itself is not blended and so is updated only once. As local is not
  // negative, this test also ensures that the division below is not by zero.
  if (previous && previous != current && local < blending) {
    previous->UpdateCameraState(deltaTime);
    state_ = BlendPoses(previous->State(), current->State(),
                        instructions[at].blend.Weight(local / blending));
  } else {
    state_ = current->State();
  }
}

// ----- Picking one child ------------------------------------------------------------------

void SwitchingCameraGroup::OnEnable() {
  // Resetting these makes the first pick after enabling appear at once, with no blend from a pose
  // left over from an earlier time.
  live_.Reset();
  shown_ = false;
  blendDuration_ = 0;
  VirtualCameraBase::OnEnable();
}

void SwitchingCameraGroup::ShowChild(VirtualCameraBase* pick, float deltaTime) {
  if (!pick) {
    // With live_ empty and shown_ still set, the next pick counts as a change and can blend in
    // from whatever state_ then holds.
    live_.Reset();
    return;  // keeps the pose shown last
  }
  if (pick != live_.get()) {
    if (shown_ && !defaultBlend.Cuts()) {
      // The blend starts from the pose last shown, not from the old child, so a change in the
      // middle of a blend carries on without a jump and the old child needs no more updates.
      // Copying the definition keeps edits to defaultBlend from affecting a blend under way.
      fromPose_ = state_;
      blendUsed_ = defaultBlend;
      blendDuration_ = defaultBlend.time;
      // The frame of the change adds no time, so the blend starts at its very beginning.
      blendTime_ = 0;
    } else {
      blendDuration_ = 0;
    }
    live_ = pick;
  } else if (blendDuration_ > 0.0f) {
    blendTime_ += std::max(deltaTime, 0.0f);
  }
  pick->UpdateCameraState(deltaTime);
  if (blendDuration_ > 0.0f && blendTime_ < blendDuration_) {
    state_ = BlendPoses(fromPose_, pick->State(), blendUsed_.Weight(blendTime_ / blendDuration_));
  } else {
    // A zero duration marks the blend as over, and later frames take the child's pose directly.
    blendDuration_ = 0;
    state_ = pick->State();
  }
  shown_ = true;
}

void ClearShotCamera::UpdateCameraState(float deltaTime) {
  VirtualCameraBase* best = nullptr;
  float bestAim = -2;
  const SceneObject* target = lookAt.get();
  for (VirtualCameraBase* c : ChildCameras()) {
    float aim = 0;
    if (target) {
      const glm::vec3 to = target->transform().position() - c->transform().position();
      const float length = glm::length(to);
      // The aim is the cosine of the angle off the target: 1 when facing it, 0 at right angles. A
      // camera standing on the target scores 1. Children are judged by where their objects stand
      // now, because only the pick is updated, later in ShowChild.
      aim = length > 1e-5f ? glm::dot(c->transform().forward(), to / length) : 1.0f;
    }
    // Aim matters only between equal priorities. The comparisons are strict, so on a full tie,
    // such as when there is no target, the earlier child wins.
    if (!best || c->priority > best->priority || (c->priority == best->priority && aim > bestAim)) {
      best = c;
      bestAim = aim;
    }
  }
  // This must come before ShowChild, which leaves state_ untouched when the pick is null.
  if (!best && !LiveChild()) state_ = PoseOfTransform();
  ShowChild(best, deltaTime);
}

void StateDrivenCamera::UpdateCameraState(float deltaTime) {
  const std::vector<VirtualCameraBase*> children = ChildCameras();
  // Child 0 is used when the animator or parameter is missing or no instruction matches. Of
  // several instructions with the same value, the first wins; if its camera index is out of range,
  // the pick is null, not child 0.
  int index = 0;
  if (const Animator* animator = animatedTarget.get())
    if (const AnimatorParameter* p = animator->FindParameter(parameter))
      for (const StateDrivenInstruction& i : instructions)
        if (i.value == p->intValue) {
          index = i.camera;
          break;
        }
  VirtualCameraBase* pick = ChildAt(children, index);
  if (!pick && !LiveChild()) state_ = PoseOfTransform();
  ShowChild(pick, deltaTime);
}

}  // namespace platform
