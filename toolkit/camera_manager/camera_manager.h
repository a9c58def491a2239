// CameraManager: switches the view between managed cameras with timed, eased blends and end
// callbacks, and layers procedural shakes onto the rendered view. It sits on the object that
// carries the rendering platform::Camera and the platform::CameraBrain, one per game
// (Singleton<CameraManager> with the default settings: survives scene loads, a second one is
// ignored, made on first access when there is none).
//
// A switch plays an owned copy of a Transition: the copy sets the brain's next blend, the camera
// left gets priority -1 and the camera entered 1, and the switch's callback runs when the copy's
// timer ends. A switch made before the last one ended kills the last one's callback. The first
// switch (no current camera) calls back within the call.
//
// Shakes: ShakePlay runs an owned copy; the list is shared by every manager of the run. In its
// after-update step the manager multiplies the running shakes (newest first) and the flip from the
// world's forward axis to the view's into the camera's view matrix (world to camera), removing
// finished shakes; when none is left the camera computes its view from its transform again, on
// the frame the last one ends. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/presentation/camera.h"
#include "platform/presentation/camera_brain.h"
#include "toolkit/camera_manager/managed_camera.h"
#include "toolkit/camera_manager/shake.h"
#include "toolkit/camera_manager/transition.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace VantoraTools::CameraManager {

class CameraManager : public Core::DesignPatterns::Singleton<CameraManager> {
 public:
  CameraManager();
  ~CameraManager() override;

  // ----- What it drives -----
  platform::Camera* Camera() const { return camera.get(); }
  platform::CameraBrain* Brain() const { return brain.get(); }
  const TransitionType* DefaultTransition() const { return defaultTransition; }
  ManagedCameraType* CurrentManagedCamera() const { return currentManagedCamera.get(); }
  // The running copy of the last transition played (null before the first switch); owned by the
  // manager, replaced at the next switch.
  TransitionType* CurrentTransition() const { return currentTransition.get(); }
  // The registered cameras, in registration order.
  const std::vector<ManagedCameraType*>& ManagedCamera() const { return managedCameras; }

  // ----- Cameras -----
  // The camera registered last whose object is called `_name`; none: logs the error "Unable to
  // find camera <name>!" and returns null.
  ManagedCameraType* GetManagedCamera(const std::string& _name) const;
  // The camera at `_index`; out of range: logs the error "Unable to find camera at index <index>!"
  // and returns null.
  ManagedCameraType* GetManagedCamera(int32_t _index) const;
  void AddManagedCamera(ManagedCameraType* _managedVirtualCameraBase);     // no duplicate check
  void RemoveManagedCamera(ManagedCameraType* _managedVirtualCameraBase);  // the first occurrence

  // ----- Switches -----
  // Switching to the current camera does nothing (the callback does not run). A null transition
  // plays a transition of the default values (0.5 s, EaseInOut).
  void Transition(ManagedCameraType* _managedCamera, const TransitionType* _transition,
                  std::function<void()> _callback = nullptr);
  // A new transition of `_duration` seconds with EaseInOut, the style given, or a custom curve.
  void Transition(ManagedCameraType* _managedCamera, float _duration,
                  std::function<void()> _callback = nullptr);
  void Transition(ManagedCameraType* _managedCamera, float _duration,
                  platform::CameraBlendStyle _style, std::function<void()> _callback = nullptr);
  void Transition(ManagedCameraType* _managedCamera, float _duration,
                  const platform::AnimationCurve& _curve,
                  std::function<void()> _callback = nullptr);
  // As Transition with the duration min(distance from this object to the camera / `_speed`,
  // `_maxDuration`). A speed that is not above 0 is refused with an error and no switch.
  void TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed, float _maxDuration,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                         platform::CameraBlendStyle _style,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed, float _maxDuration,
                         platform::CameraBlendStyle _style,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                         const platform::AnimationCurve& _curve,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed, float _maxDuration,
                         const platform::AnimationCurve& _curve,
                         std::function<void()> _callback = nullptr);
  // UpdateDuration of the current transition (nothing before the first switch).
  void UpdateCurrentTransitionDuration(float _duration,
                                       TransitionType::UpdateDurationTypes _updateDurationType =
                                           TransitionType::UpdateDurationTypes::Both);

  // ----- Shakes -----
  // Runs an initialised copy of `_shake` and returns it (owned by the list; null for no shake).
  Shake* ShakePlay(const Shake* _shake);
  Shake* ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise, glm::vec3 _moveExtent,
                   glm::vec3 _rotateExtent, float _speed);  // looping
  Shake* ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise, glm::vec3 _moveExtent,
                   glm::vec3 _rotateExtent, float _speed, float _duration);
  void ShakeStopAll(bool _immediate = false);
  // The running shakes, oldest first, shared by every manager; emptied when a new engine starts.
  static std::vector<std::unique_ptr<Shake>>& shakes();

  // Used when a managed camera has no default transition of its own; a shared asset, authored.
  const TransitionType* defaultTransition = nullptr;

 protected:
  float DurationFromSpeed(ManagedCameraType* _managedCamera, float _speed,
                          float _maxDuration) const;
  // Fills the camera and the brain from this object when they are empty (the editor's reset).
  void Awake() override;
  // The shake composition.
  void LateUpdate() override;

 private:
  THRONG_REFLECT_FRIEND;
  void Switch(ManagedCameraType* _managedCamera, std::unique_ptr<TransitionType> _copy,
              std::function<void()> _callback);
  bool SpeedRefused(ManagedCameraType* _managedCamera, float _speed) const;

  platform::Handle<platform::Camera> camera;
  platform::Handle<platform::CameraBrain> brain;
  std::unique_ptr<TransitionType> currentTransition;
  platform::Handle<ManagedCameraType> currentManagedCamera;
  std::vector<ManagedCameraType*> managedCameras;
  // Copies replaced while their callback may still be on the stack; freed in the next
  // after-update step.
  std::vector<std::unique_ptr<TransitionType>> m_retiredTransitions;
};

}  // namespace VantoraTools::CameraManager
