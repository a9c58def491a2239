// The camera manager's example panel: five buttons that switch between the example scene's
// managed cameras in the three ways the manager offers, shorten the blend running, and play a
// shake. An optional label shows the current camera and the blend's progress.
#pragma once

#include "platform/scene/component.h"
#include "platform/tween/animation_curve.h"
#include "toolkit/camera_manager/managed_camera.h"
#include "toolkit/camera_manager/shake.h"
#include "toolkit/camera_manager/transition.h"

namespace platform {
class Text;
}

namespace VantoraTools::CameraManager::Example {

class CameraManagerExampleUI : public platform::Behaviour {
 public:
  platform::Handle<ManagedCamera> managedCamera;
  const Transition* transitionOverride = nullptr;
  platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  const Shake* shake = nullptr;
  platform::Handle<platform::Text> status;  // optional

  // Switches to `managedCamera` with its default transition.
  void ButtonTransitionManagerCamera();
  // Switches to the managed camera at index 1 with `transitionOverride`.
  void ButtonTransitionByIndex();
  // Switches to the camera named "Sphere" by speed 5.
  void ButtonTransitionById();
  // Sets the running blend's duration to 0.1 s, whichever way that changes it.
  void ButtonSkipTransition();
  // Plays `shake`.
  void ButtonShake();

 protected:
  void Update() override;
};

}  // namespace VantoraTools::CameraManager::Example
