// ManagedCamera: a virtual camera the camera manager can switch to. It sits on a virtual camera's
// object (platform::VirtualCameraBase), registers with the manager when its object is created,
// starts deactivated (its object inactive unless `stayActivate`) with priority -1, and becomes the
// view through Transition. The manager gives the current camera priority 1.
//
// Variants hold the same virtual camera as its specific kind: ManagedVirtualCamera (the plain
// platform::VirtualCamera: fixed, following or looking at a target), ManagedFreeLook (the orbiting
// platform::FreeLookCamera), ManagedClearShot, ManagedMixingCamera, ManagedStateDrivenCamera and
// ManagedBlendListCamera (the groups of virtual_camera_groups.h).
//
// The Transition and TransitionBySpeed calls forward to the manager's with this camera; callbacks
// are optional and run at the end of the blend (see CameraManager). Main thread only.
#pragma once

#include <functional>
#include <limits>

#include "platform/presentation/virtual_camera.h"
#include "platform/presentation/virtual_camera_groups.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/component.h"
#include "toolkit/camera_manager/transition.h"

namespace VantoraTools::CameraManager {

class CameraManager;

class ManagedCamera : public platform::Behaviour {
 public:
  const TransitionType* DefaultTransition() const { return defaultTransition; }
  platform::VirtualCameraBase* VirtualCameraBase() const { return virtualCameraBase.get(); }

  // Turns the camera on: OnActivate, then its object becomes active (when it was not activated,
  // or always with `_awake`). `activate` is true afterwards.
  void Activate(bool _awake = false);
  // Turns it off: OnDeactivate, then its object becomes inactive unless `stayActivate` (when it
  // was activated). `activate` is false afterwards.
  void Deactivate();

  // Switches to this camera with its default transition, else the manager's.
  void Transition(std::function<void()> _callback = nullptr);
  void Transition(const TransitionType* _transition, std::function<void()> _callback = nullptr);
  void Transition(float _duration, std::function<void()> _callback = nullptr);
  void Transition(float _duration, platform::CameraBlendStyle _style,
                  std::function<void()> _callback = nullptr);
  void Transition(float _duration, const platform::AnimationCurve& _curve,
                  std::function<void()> _callback = nullptr);
  void TransitionBySpeed(float _speed, std::function<void()> _callback = nullptr);
  void TransitionBySpeed(float _speed, float _maxDuration,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(float _speed, platform::CameraBlendStyle _style,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(float _speed, float _maxDuration, platform::CameraBlendStyle _style,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(float _speed, const platform::AnimationCurve& _curve,
                         std::function<void()> _callback = nullptr);
  void TransitionBySpeed(float _speed, float _maxDuration, const platform::AnimationCurve& _curve,
                         std::function<void()> _callback = nullptr);

  // Fills the virtual camera from this object (the editor's reset step); runs at creation when it
  // is empty.
  virtual void Reset();

  // Runs after objects of the default order.
  int ExecutionOrder() const override { return 90; }

  // ----- Authored -----
  const TransitionType* defaultTransition = nullptr;  // optional, a shared asset
  bool activate = true;                               // currently activated
  bool stayActivate = false;                          // the object stays active while deactivated
  bool setCurrentAtAwake = false;
  platform::Handle<platform::VirtualCameraBase> virtualCameraBase;

 protected:
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  // Start-up: registers with the manager, activates or deactivates, priority -1, and switches to
  // this camera when `setCurrentAtAwake`.
  void Awake() override;
  void OnDestroy() override;

 private:
  CameraManager* Manager() const;
  platform::Handle<CameraManager> m_manager;  // the manager registered with
};

class ManagedVirtualCamera : public ManagedCamera {
 public:
  // The plain camera (authored, else the base one seen as its kind).
  platform::VirtualCamera* VirtualCamera() const;
  void Reset() override;
  platform::Handle<platform::VirtualCamera> virtualCamera;
};

class ManagedFreeLook : public ManagedCamera {
 public:
  platform::FreeLookCamera* FreeLook() const;
  void Reset() override;
  platform::Handle<platform::FreeLookCamera> freeLook;
};

class ManagedClearShot : public ManagedCamera {
 public:
  platform::ClearShotCamera* ClearShot() const;
  void Reset() override;
  platform::Handle<platform::ClearShotCamera> clearShot;
};

class ManagedMixingCamera : public ManagedCamera {
 public:
  platform::MixingCamera* MixingCamera() const;
  void Reset() override;
  platform::Handle<platform::MixingCamera> mixingCamera;
};

class ManagedStateDrivenCamera : public ManagedCamera {
 public:
  platform::StateDrivenCamera* StateDrivenCamera() const;
  void Reset() override;
  platform::Handle<platform::StateDrivenCamera> stateDrivenCamera;
};

class ManagedBlendListCamera : public ManagedCamera {
 public:
  platform::BlendListCamera* BlendListCamera() const;
  void Reset() override;
  platform::Handle<platform::BlendListCamera> blendListCamera;
};

using ManagedCameraType = ManagedCamera;

}  // namespace VantoraTools::CameraManager
