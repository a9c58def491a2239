// Transition: how the view blends from one managed camera to another, a duration and either a
// blend style or a custom curve. Authored as a data asset ({"type":
// "VantoraTools.CameraManager.Transition", "fields": {"duration": 1.5, "style": "EaseInOut"}}) or
// made by Create. The camera manager plays a copy it owns for every switch: Play sets the brain's
// next blend, flips the two cameras' priorities, follows the blend on its own timer (unscaled real
// time) and calls the switch's callback at its end. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/presentation/camera_blend.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/asset.h"
#include "platform/scene/routine.h"
#include "platform/tween/animation_curve.h"

namespace VantoraTools::CameraManager {

class CameraManager;
class ManagedCamera;

class Transition : public platform::Asset {
 public:
  enum class UpdateDurationTypes : int32_t { Both = 0, Shorter = 1, Longer = 2 };

  float Duration() const { return duration; }
  platform::CameraBlendStyle Style() const { return style; }
  // The custom curve, or null when there is none.
  const platform::AnimationCurve* Curve() const { return curve.length() > 0 ? &curve : nullptr; }

  // A new transition owned by the caller.
  static std::unique_ptr<Transition> Create(
      float _duration, platform::CameraBlendStyle _style = platform::CameraBlendStyle::EaseInOut);
  // Style Custom with the curve (a curve without keys blends linearly, with a warning).
  static std::unique_ptr<Transition> Create(float _duration,
                                            const platform::AnimationCurve& _curve);

  // Blends from `_managedCameraOut` (deactivated, priority -1) to `_managedCameraIn` (activated,
  // priority 1). With both cameras the callback runs after `duration` seconds of real time; with
  // either missing (the first switch) progression is 1 and the callback runs within this call.
  void Play(ManagedCamera* _managedCameraOut, ManagedCamera* _managedCameraIn,
            std::function<void()> _callback = nullptr);
  // Stops the timer of a transition that has not finished, running its callback first when
  // `_callback`; a finished or already killed transition is left alone.
  void Kill(bool _callback = false);
  // Stretches or shrinks the blend the brain is running (not this transition's timer) to
  // `_duration` seconds, keeping its fraction done. Shorter: only when `_duration` is at most the
  // time remaining; Longer: only when it is at least that. Nothing happens without a blend running.
  void UpdateDuration(float _duration,
                      UpdateDurationTypes _updateDurationType = UpdateDurationTypes::Both);

  // ----- Run-time state of a played copy -----
  platform::Handle<ManagedCamera> managedCameraOut;
  platform::Handle<ManagedCamera> managedCameraIn;
  std::function<void()> callback;
  float progression = 0;  // 0..1 by this transition's own timer

 private:
  THRONG_REFLECT_FRIEND;
  platform::Routine EndRoutine(float _duration);

  float duration = 0.5f;
  platform::CameraBlendStyle style = platform::CameraBlendStyle::EaseInOut;
  platform::AnimationCurve curve;  // no keys: none
  platform::RoutineHandle m_endRoutine;
  platform::Handle<CameraManager> m_routineHost;
  bool m_killed = false;
};

// The same class, for use inside classes whose methods are called Transition.
using TransitionType = Transition;

}  // namespace VantoraTools::CameraManager
