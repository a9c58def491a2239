/*
 * Carries out one camera switch and tracks when it ends. Play passes the blend settings to the
 * brain, swaps the cameras, then either starts EndRoutine on the manager or finishes within the
 * call. The brain's blend and the progression timer run separately: Kill stops only the timer, and
 * UpdateDuration changes only the blend. A progression below 1 means unfinished, which is what
 * Kill checks.
 */
#include "toolkit/camera_manager/transition.h"

#include <utility>

#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/presentation/animation_curve_codec.h"
#include "platform/presentation/camera_brain.h"
#include "toolkit/camera_manager/camera_manager.h"
#include "toolkit/camera_manager/managed_camera.h"

THRONG_REFLECT_ENUM(VantoraTools::CameraManager::Transition::UpdateDurationTypes,
                    "VantoraTools.CameraManager.Transition+UpdateDurationTypes", "Both", "Shorter",
                    "Longer");

THRONG_REFLECT(VantoraTools::CameraManager::Transition, "VantoraTools.CameraManager.Transition",
               platform::Asset) {
  using C = VantoraTools::CameraManager::Transition;
  type.Field("duration", &C::duration).Private();
  type.Field("style", &C::style).Private();
  type.Field("curve", &C::curve).Private();
  type.Field("progression", &C::progression).NotSerialised();
}

namespace VantoraTools::CameraManager {

std::unique_ptr<Transition> Transition::Create(float _duration, platform::CameraBlendStyle _style) {
  auto made = std::make_unique<Transition>();
  made->duration = _duration;
  made->style = _style;
  return made;
}

std::unique_ptr<Transition> Transition::Create(float _duration,
                                               const platform::AnimationCurve& _curve) {
  auto made = std::make_unique<Transition>();
  made->duration = _duration;
  made->style = platform::CameraBlendStyle::Custom;
  made->curve = _curve;
  return made;
}

void Transition::Play(ManagedCamera* _managedCameraOut, ManagedCamera* _managedCameraIn,
                      std::function<void()> _callback) {
  managedCameraOut = _managedCameraOut;
  managedCameraIn = _managedCameraIn;
  callback = std::move(_callback);

  // The blend settings go in before the cameras change, so the switch is not made with the
  // previous transition's settings. Nothing here restores the old ones.
  CameraManager* manager = CameraManager::Instance();
  if (manager)
    if (platform::CameraBrain* brain = manager->Brain()) {
      brain->defaultBlend.time = duration;
      brain->defaultBlend.style = style;
      brain->defaultBlend.customCurve = curve;
    }

  // Out is handled before in, so if both are the same camera it ends up activated with priority 1.
  if (_managedCameraOut) {
    _managedCameraOut->Deactivate();
    if (platform::VirtualCameraBase* v = _managedCameraOut->VirtualCameraBase()) v->priority = -1;
  }
  if (_managedCameraIn) {
    _managedCameraIn->Activate();
    if (platform::VirtualCameraBase* v = _managedCameraIn->VirtualCameraBase()) v->priority = 1;
  }

  // A missing manager also takes the immediate path, since the routine would have no host.
  if (_managedCameraOut && _managedCameraIn && manager) {
    m_routineHost = manager;
    m_endRoutine = manager->StartCoroutine(EndRoutine(duration));
  } else {
    progression = 1;
    if (callback) {
      // The local copy keeps the callable alive if the call replaces or destroys the member.
      std::function<void()> call = callback;
      call();
    }
  }
}

platform::Routine Transition::EndRoutine(float _duration) {
  const platform::Clock& clock = platform::engine().clock();
  const float start = clock.unscaledTime();
  // With a start of 10 and a duration of 2, progression at 10.5 is 0.25. A duration of 0 skips the
  // loop, and with it the division.
  while (clock.unscaledTime() < start + _duration) {
    progression = (clock.unscaledTime() - start) / _duration;
    co_await platform::NextFrame{};
  }
  // Set before the callback, so a Kill made from inside it returns early and cannot run the
  // callback twice.
  progression = 1;
  // Last: the callback may start another switch, which retires this copy.
  if (callback) {
    std::function<void()> call = callback;
    call();
  }
}

// The timer is stopped before the callback runs, and m_killed is set before both, so a nested Kill
// does nothing.
void Transition::Kill(bool _callback) {
  if (!(progression < 1.0f) || m_killed) return;
  m_killed = true;
  if (CameraManager* host = m_routineHost.get()) host->StopCoroutine(m_endRoutine);
  if (_callback && callback) {
    std::function<void()> call = callback;
    call();
  }
}

void Transition::UpdateDuration(float _duration, UpdateDurationTypes _updateDurationType) {
  CameraManager* manager = CameraManager::Instance();
  platform::CameraBrain* brain = manager ? manager->Brain() : nullptr;
  platform::CameraBlend* blend = brain ? brain->ActiveBlend() : nullptr;
  if (!blend || blend->IsComplete()) return;
  // The limits compare against the time left, but the new value becomes the whole length. For a
  // 2-second blend at 0.5, 1.5 remain; asking for 4 gives timeInBlend 1 of 4, so 3 seconds are
  // left.
  const float remaining = blend->duration - blend->timeInBlend;
  if (_updateDurationType == UpdateDurationTypes::Longer && !(_duration >= remaining)) return;
  if (_updateDurationType == UpdateDurationTypes::Shorter && !(_duration <= remaining)) return;
  // The blend keeps its fraction done; a duration of 0 or less ends it at the brain's next step.
  const float fraction = blend->timeInBlend / blend->duration;
  const float newDuration = _duration > 0.0f ? _duration : 0.0f;
  blend->timeInBlend = fraction * newDuration;
  blend->duration = newDuration;
}

}  // namespace VantoraTools::CameraManager
