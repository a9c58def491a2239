/*
 * Registers a scene camera with the manager and forwards its switches there, passing itself as the
 * target. Awake finds the virtual camera, joins the manager's list, settles the active state and
 * lowers the priority before an optional first switch; OnDestroy leaves the list. The typed
 * variants add a reference to one kind of virtual camera, falling back to a cast of the common
 * one. The transition methods hold no blend state themselves: the manager owns what is played.
 */
#include "toolkit/camera_manager/managed_camera.h"

#include <limits>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "toolkit/camera_manager/camera_manager.h"

THRONG_REFLECT(VantoraTools::CameraManager::ManagedCamera,
               "VantoraTools.CameraManager.ManagedCamera", platform::Behaviour) {
  using C = VantoraTools::CameraManager::ManagedCamera;
  type.Field("defaultTransition", &C::defaultTransition)
      .Field("activate", &C::activate)
      .Field("stayActivate", &C::stayActivate)
      .Field("setCurrentAtAwake", &C::setCurrentAtAwake)
      .Field("virtualCameraBase", &C::virtualCameraBase);
  type.Method("Deactivate", &C::Deactivate);
}
// This variant and those below name ManagedCamera as their base and register only their own typed
// reference.
THRONG_REFLECT(VantoraTools::CameraManager::ManagedVirtualCamera,
               "VantoraTools.CameraManager.ManagedVirtualCamera",
               VantoraTools::CameraManager::ManagedCamera) {
  type.Field("virtualCamera", &VantoraTools::CameraManager::ManagedVirtualCamera::virtualCamera);
}
THRONG_REFLECT(VantoraTools::CameraManager::ManagedFreeLook,
               "VantoraTools.CameraManager.ManagedFreeLook",
               VantoraTools::CameraManager::ManagedCamera) {
  type.Field("freeLook", &VantoraTools::CameraManager::ManagedFreeLook::freeLook);
}
THRONG_REFLECT(VantoraTools::CameraManager::ManagedClearShot,
               "VantoraTools.CameraManager.ManagedClearShot",
               VantoraTools::CameraManager::ManagedCamera) {
  type.Field("clearShot", &VantoraTools::CameraManager::ManagedClearShot::clearShot);
}
THRONG_REFLECT(VantoraTools::CameraManager::ManagedMixingCamera,
               "VantoraTools.CameraManager.ManagedMixingCamera",
               VantoraTools::CameraManager::ManagedCamera) {
  type.Field("mixingCamera", &VantoraTools::CameraManager::ManagedMixingCamera::mixingCamera);
}
THRONG_REFLECT(VantoraTools::CameraManager::ManagedStateDrivenCamera,
               "VantoraTools.CameraManager.ManagedStateDrivenCamera",
               VantoraTools::CameraManager::ManagedCamera) {
  type.Field("stateDrivenCamera",
             &VantoraTools::CameraManager::ManagedStateDrivenCamera::stateDrivenCamera);
}
THRONG_REFLECT(VantoraTools::CameraManager::ManagedBlendListCamera,
               "VantoraTools.CameraManager.ManagedBlendListCamera",
               VantoraTools::CameraManager::ManagedCamera) {
  type.Field("blendListCamera",
             &VantoraTools::CameraManager::ManagedBlendListCamera::blendListCamera);
}

namespace VantoraTools::CameraManager {

namespace {
// Stands for no maximum duration; the manager takes the smaller of this and distance / speed.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
}

// Prefers the manager this camera registered with, and asks for the instance only when that handle
// is empty. The error is logged here, so the transition methods can just return on null.
CameraManager* ManagedCamera::Manager() const {
  if (CameraManager* registered = m_manager.get()) return registered;
  CameraManager* manager = CameraManager::Instance();
  if (!manager)
    platform::Log::Error("ManagedCamera: '" + gameObject().name() +
                         "' has no camera manager to switch through");
  return manager;
}

void ManagedCamera::Reset() {
  virtualCameraBase = GetComponent<platform::VirtualCameraBase>();
}

void ManagedCamera::Awake() {
  // An authored reference is kept; the object is searched only when there is none.
  if (!virtualCameraBase) Reset();
  if (!virtualCameraBase)
    platform::Log::Error("ManagedCamera: '" + gameObject().name() +
                         "' carries no virtual camera; switching to it shows nothing");
  // Remembered so that OnDestroy removes the camera from the same manager it was added to.
  m_manager = CameraManager::Instance();
  if (CameraManager* manager = m_manager.get()) manager->AddManagedCamera(this);
  // Activate(true) runs the hook and turns the object on even if the authored flag is already
  // true. Deactivate acts only if that flag is true; otherwise the object's state is left as it
  // was.
  if (stayActivate)
    Activate(true);
  else
    Deactivate();
  // Must come before the switch below, which raises the entered camera's priority to 1; the other
  // way round, this line would undo it.
  if (platform::VirtualCameraBase* v = VirtualCameraBase()) v->priority = -1;
  if (setCurrentAtAwake) Transition();
}

void ManagedCamera::OnDestroy() {
  // The manager's list holds raw pointers, so staying in it would leave a dangling one. The stored
  // handle is used rather than Manager(), which could create a manager or log an error during
  // teardown.
  if (CameraManager* manager = m_manager.get()) manager->RemoveManagedCamera(this);
}

// Repeated calls do nothing unless _awake forces them. The hook runs before the object is turned
// on.
void ManagedCamera::Activate(bool _awake) {
  if (!activate || _awake) {
    OnActivate();
    gameObject().SetActive(true);
  }
  activate = true;
}

// With stayActivate set, the hook still runs and the flag still clears, but the object stays on. A
// second call in a row does nothing.
void ManagedCamera::Deactivate() {
  if (activate) {
    OnDeactivate();
    if (!stayActivate) gameObject().SetActive(false);
  }
  activate = false;
}

void ManagedCamera::Transition(std::function<void()> _callback) {
  CameraManager* manager = Manager();
  if (!manager) return;
  // The camera's own default wins, then the manager's. If both are null, the manager plays a
  // transition with built-in values.
  const TransitionType* t = defaultTransition ? defaultTransition : manager->DefaultTransition();
  manager->Transition(this, t, std::move(_callback));
}
void ManagedCamera::Transition(const TransitionType* _transition, std::function<void()> _callback) {
  // A null _transition is passed on as it is: it yields the built-in values, not this camera's
  // defaultTransition.
  if (CameraManager* manager = Manager())
    manager->Transition(this, _transition, std::move(_callback));
}
void ManagedCamera::Transition(float _duration, std::function<void()> _callback) {
  if (CameraManager* manager = Manager())
    manager->Transition(this, _duration, std::move(_callback));
}
void ManagedCamera::Transition(float _duration, platform::CameraBlendStyle _style,
                               std::function<void()> _callback) {
  if (CameraManager* manager = Manager())
    manager->Transition(this, _duration, _style, std::move(_callback));
}
void ManagedCamera::Transition(float _duration, const platform::AnimationCurve& _curve,
                               std::function<void()> _callback) {
  if (CameraManager* manager = Manager())
    manager->Transition(this, _duration, _curve, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, std::function<void()> _callback) {
  // Supplies the missing maximum and leaves the manager lookup to the longer overload; the style
  // and curve versions do the same.
  TransitionBySpeed(_speed, kNoLimit, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, float _maxDuration,
                                      std::function<void()> _callback) {
  if (CameraManager* manager = Manager())
    manager->TransitionBySpeed(this, _speed, _maxDuration, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, platform::CameraBlendStyle _style,
                                      std::function<void()> _callback) {
  TransitionBySpeed(_speed, kNoLimit, _style, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, float _maxDuration,
                                      platform::CameraBlendStyle _style,
                                      std::function<void()> _callback) {
  if (CameraManager* manager = Manager())
    manager->TransitionBySpeed(this, _speed, _maxDuration, _style, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, const platform::AnimationCurve& _curve,
                                      std::function<void()> _callback) {
  TransitionBySpeed(_speed, kNoLimit, _curve, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, float _maxDuration,
                                      const platform::AnimationCurve& _curve,
                                      std::function<void()> _callback) {
  if (CameraManager* manager = Manager())
    manager->TransitionBySpeed(this, _speed, _maxDuration, _curve, std::move(_callback));
}

void ManagedVirtualCamera::Reset() {
  // The base goes first because it fills virtualCameraBase, which the cast reads. A virtual camera
  // of another kind leaves the typed reference null.
  ManagedCamera::Reset();
  virtualCamera = dynamic_cast<platform::VirtualCamera*>(virtualCameraBase.get());
}

// The typed reference wins; otherwise the common one is cast on each call and not stored. The
// result is null when there is no virtual camera or it is of another kind, so callers must test
// it.
platform::VirtualCamera* ManagedVirtualCamera::VirtualCamera() const {
  if (platform::VirtualCamera* own = virtualCamera.get()) return own;
  return dynamic_cast<platform::VirtualCamera*>(VirtualCameraBase());
}

// Same fallback as ManagedVirtualCamera, so a camera with only the common reference authored still
// answers here.
platform::FreeLookCamera* ManagedFreeLook::FreeLook() const {
  if (platform::FreeLookCamera* own = freeLook.get()) return own;
  return dynamic_cast<platform::FreeLookCamera*>(VirtualCameraBase());
}

void ManagedFreeLook::Reset() {
  ManagedCamera::Reset();
  freeLook = dynamic_cast<platform::FreeLookCamera*>(virtualCameraBase.get());
}

platform::ClearShotCamera* ManagedClearShot::ClearShot() const {
  if (platform::ClearShotCamera* own = clearShot.get()) return own;
  return dynamic_cast<platform::ClearShotCamera*>(VirtualCameraBase());
}

// Overwrites an authored clearShot too, with null if the object's virtual camera is not a
// ClearShotCamera.
void ManagedClearShot::Reset() {
  ManagedCamera::Reset();
  clearShot = dynamic_cast<platform::ClearShotCamera*>(virtualCameraBase.get());
}

platform::MixingCamera* ManagedMixingCamera::MixingCamera() const {
  if (platform::MixingCamera* own = mixingCamera.get()) return own;
  return dynamic_cast<platform::MixingCamera*>(VirtualCameraBase());
}

void ManagedMixingCamera::Reset() {
  ManagedCamera::Reset();
  mixingCamera = dynamic_cast<platform::MixingCamera*>(virtualCameraBase.get());
}

// The cast also covers an object whose Reset never filled the typed reference.
platform::StateDrivenCamera* ManagedStateDrivenCamera::StateDrivenCamera() const {
  if (platform::StateDrivenCamera* own = stateDrivenCamera.get()) return own;
  return dynamic_cast<platform::StateDrivenCamera*>(VirtualCameraBase());
}

void ManagedStateDrivenCamera::Reset() {
  ManagedCamera::Reset();
  stateDrivenCamera = dynamic_cast<platform::StateDrivenCamera*>(virtualCameraBase.get());
}

platform::BlendListCamera* ManagedBlendListCamera::BlendListCamera() const {
  if (platform::BlendListCamera* own = blendListCamera.get()) return own;
  return dynamic_cast<platform::BlendListCamera*>(VirtualCameraBase());
}

// As in the other variants, the typed reference is derived from the common one, so both name the
// same camera after a successful cast.
void ManagedBlendListCamera::Reset() {
  ManagedCamera::Reset();
  blendListCamera = dynamic_cast<platform::BlendListCamera*>(virtualCameraBase.get());
}

}  // namespace VantoraTools::CameraManager
