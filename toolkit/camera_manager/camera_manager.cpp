/*
 * Funnels the transition overloads into Switch, which retires the running transition, plays a
 * newly owned one and records the camera entered. The by-speed variants first turn a distance and
 * a speed into seconds, then go through the matching Transition. ShakePlay only adds an
 * initialised copy to a shared list; LateUpdate composes the view matrix from that list and erases
 * the shakes that are done. LateUpdate also frees the transitions Switch retired, so it matters
 * even where no shake is used. Managed cameras are held as raw pointers and must be removed before
 * they are destroyed.
 */
#include "toolkit/camera_manager/camera_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/scene/scene_object.h"
#include "toolkit/core/design_patterns/engine_run.h"

THRONG_REFLECT(VantoraTools::CameraManager::CameraManager,
               "VantoraTools.CameraManager.CameraManager", platform::Behaviour) {
  using C = VantoraTools::CameraManager::CameraManager;
  type.Field("camera", &C::camera).Private();
  type.Field("brain", &C::brain).Private();
  type.Field("defaultTransition", &C::defaultTransition);
}

namespace VantoraTools::CameraManager {

namespace {

// As the maximum duration, infinity lets std::min in DurationFromSpeed always keep distance /
// speed.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

std::string NameOf(const ManagedCamera* camera) {
  return camera ? camera->gameObject().name() : std::string("(none)");
}

}  // namespace

CameraManager::CameraManager() = default;
CameraManager::~CameraManager() = default;

// The list belongs to no single manager, so destroying a manager does not end the shakes started
// through it.
std::vector<std::unique_ptr<Shake>>& CameraManager::shakes() {
  static Core::DesignPatterns::Helpers::RunScoped<std::vector<std::unique_ptr<Shake>>> list;
  return list.Get();
}

void CameraManager::Awake() {
  Singleton<CameraManager>::Awake();
  if (!camera) camera = GetComponent<platform::Camera>();
  if (!brain) brain = GetComponent<platform::CameraBrain>();
  // A missing camera is reported but stops nothing: LateUpdate still advances and removes shakes,
  // testing the camera before each use.
  if (!camera)
    platform::Log::Error("CameraManager: '" + gameObject().name() +
                         "' carries no Camera; shakes have no view to move");
  if (!brain)
    platform::Log::Error("CameraManager: '" + gameObject().name() +
                         "' carries no CameraBrain; switches change no view");
}

// ----- Cameras ----------------------------------------------------------------------------

ManagedCameraType* CameraManager::GetManagedCamera(const std::string& _name) const {
  // Walks backwards, so of two cameras with the same name at indices 0 and 3, the one at 3 is
  // returned. The entries are dereferenced without a test, which relies on cameras removing
  // themselves when destroyed.
  for (auto it = managedCameras.rbegin(); it != managedCameras.rend(); ++it)
    if ((*it)->gameObject().name() == _name) return *it;
  platform::Log::Error("Unable to find camera " + _name + "!");
  return nullptr;
}

ManagedCameraType* CameraManager::GetManagedCamera(int32_t _index) const {
  if (_index >= 0 && static_cast<size_t>(_index) < managedCameras.size())
    return managedCameras[static_cast<size_t>(_index)];
  platform::Log::Error("Unable to find camera at index " + std::to_string(_index) + "!");
  return nullptr;
}

void CameraManager::AddManagedCamera(ManagedCameraType* _managedVirtualCameraBase) {
  if (_managedVirtualCameraBase) managedCameras.push_back(_managedVirtualCameraBase);
}

void CameraManager::RemoveManagedCamera(ManagedCameraType* _managedVirtualCameraBase) {
  // Erasing keeps the order but shifts later cameras down: with four registered, removing index 1
  // makes the old index 2 answer to 1.
  auto found = std::find(managedCameras.begin(), managedCameras.end(), _managedVirtualCameraBase);
  if (found != managedCameras.end()) managedCameras.erase(found);
}

// ----- Switches ---------------------------------------------------------------------------

void CameraManager::Switch(ManagedCameraType* _managedCamera, std::unique_ptr<TransitionType> _copy,
                           std::function<void()> _callback) {
  // Tested before the comparison below; otherwise a null target with no current camera would
  // compare equal and return without the error.
  if (!_managedCamera) {
    platform::Log::Error("CameraManager: Transition needs a managed camera to switch to; got none");
    return;
  }
  if (_managedCamera == currentManagedCamera.get()) return;
  if (currentTransition) {
    // The old transition is moved aside, not destroyed, because its own callback may be what
    // called this method; destroying it here would pull it from under running code.
    currentTransition->Kill(false);
    m_retiredTransitions.push_back(std::move(currentTransition));
  }
  if (!_copy) _copy = std::make_unique<TransitionType>();
  currentTransition = std::move(_copy);
  // Both pointers are taken before Play, since a callback inside Play can re-enter Switch and
  // replace the members. A replaced transition stays alive in the retired list, so its address
  // cannot be reused and the comparison after Play is reliable.
  TransitionType* played = currentTransition.get();
  ManagedCameraType* previous = currentManagedCamera.get();
  played->Play(previous, _managedCamera, std::move(_callback));
  // A callback run within Play may have switched again; that later switch stands.
  if (currentTransition.get() == played) currentManagedCamera = _managedCamera;
}

void CameraManager::Transition(ManagedCameraType* _managedCamera, const TransitionType* _transition,
                               std::function<void()> _callback) {
  // Avoids copying the asset for a switch that would do nothing. A null camera is let through so
  // that Switch logs the error.
  if (_managedCamera && _managedCamera == currentManagedCamera.get()) return;
  Switch(_managedCamera, _transition ? platform::CopyAsset(*_transition) : nullptr,
         std::move(_callback));
}

void CameraManager::Transition(ManagedCameraType* _managedCamera, float _duration,
                               std::function<void()> _callback) {
  Transition(_managedCamera, _duration, platform::CameraBlendStyle::EaseInOut,
             std::move(_callback));
}

void CameraManager::Transition(ManagedCameraType* _managedCamera, float _duration,
                               platform::CameraBlendStyle _style, std::function<void()> _callback) {
  Switch(_managedCamera, TransitionType::Create(_duration, _style), std::move(_callback));
}

void CameraManager::Transition(ManagedCameraType* _managedCamera, float _duration,
                               const platform::AnimationCurve& _curve,
                               std::function<void()> _callback) {
  Switch(_managedCamera, TransitionType::Create(_duration, _curve), std::move(_callback));
}

// Returns true when the speed is unusable: zero, negative, infinite or NaN, which fails the
// comparison too. A speed of 0 would otherwise divide to an infinite or undefined duration.
bool CameraManager::SpeedRefused(ManagedCameraType* _managedCamera, float _speed) const {
  if (_speed > 0.0f && std::isfinite(_speed)) return false;
  platform::Log::Error("CameraManager: TransitionBySpeed to '" + NameOf(_managedCamera) +
                       "' needs a speed above 0 (got " + std::to_string(_speed) +
                       "); no switch is made");
  return true;
}

// Needs a non-null camera and a speed already passed by SpeedRefused. The distance runs from the
// manager's object to the virtual camera, or to the managed camera's own object if it has none. At
// 20 units and speed 5 the result is 4 s; a maximum of 3 cuts it to 3 s.
float CameraManager::DurationFromSpeed(ManagedCameraType* _managedCamera, float _speed,
                                       float _maxDuration) const {
  platform::VirtualCameraBase* v = _managedCamera ? _managedCamera->VirtualCameraBase() : nullptr;
  const glm::vec3 at = v ? v->transform().position() : _managedCamera->transform().position();
  const float distance = glm::length(at - transform().position());
  return std::min(distance / _speed, _maxDuration);
}

// The shorter overloads only fill in defaults, kNoLimit for the maximum and EaseInOut for the
// style. The two that take a maximum together with a style or a curve do the checks.
void CameraManager::TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                                      std::function<void()> _callback) {
  TransitionBySpeed(_managedCamera, _speed, kNoLimit, std::move(_callback));
}

void CameraManager::TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                                      float _maxDuration, std::function<void()> _callback) {
  TransitionBySpeed(_managedCamera, _speed, _maxDuration, platform::CameraBlendStyle::EaseInOut,
                    std::move(_callback));
}

void CameraManager::TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                                      platform::CameraBlendStyle _style,
                                      std::function<void()> _callback) {
  TransitionBySpeed(_managedCamera, _speed, kNoLimit, _style, std::move(_callback));
}

void CameraManager::TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                                      float _maxDuration, platform::CameraBlendStyle _style,
                                      std::function<void()> _callback) {
  // A null camera must leave before DurationFromSpeed dereferences it; passing it to Switch gives
  // the same error as a plain Transition.
  if (!_managedCamera) return Switch(nullptr, nullptr, nullptr);
  if (SpeedRefused(_managedCamera, _speed)) return;
  Transition(_managedCamera, DurationFromSpeed(_managedCamera, _speed, _maxDuration), _style,
             std::move(_callback));
}

void CameraManager::TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                                      const platform::AnimationCurve& _curve,
                                      std::function<void()> _callback) {
  TransitionBySpeed(_managedCamera, _speed, kNoLimit, _curve, std::move(_callback));
}

void CameraManager::TransitionBySpeed(ManagedCameraType* _managedCamera, float _speed,
                                      float _maxDuration, const platform::AnimationCurve& _curve,
                                      std::function<void()> _callback) {
  // Same order of checks as the style overload, for the same reasons.
  if (!_managedCamera) return Switch(nullptr, nullptr, nullptr);
  if (SpeedRefused(_managedCamera, _speed)) return;
  Transition(_managedCamera, DurationFromSpeed(_managedCamera, _speed, _maxDuration), _curve,
             std::move(_callback));
}

void CameraManager::UpdateCurrentTransitionDuration(
    float _duration, TransitionType::UpdateDurationTypes _updateDurationType) {
  // A transition stays here after its timer ends, until the next switch, so this can also reach
  // one that has already finished.
  if (currentTransition) currentTransition->UpdateDuration(_duration, _updateDurationType);
}

// ----- Shakes -----------------------------------------------------------------------------

Shake* CameraManager::ShakePlay(const Shake* _shake) {
  if (!_shake) {
    platform::Log::Error("CameraManager: ShakePlay needs a shake; got none");
    return nullptr;
  }
  // Copying lets one shake asset run several times at once, each run with its own state.
  std::unique_ptr<Shake> copy = platform::CopyAsset(*_shake);
  if (!copy) return nullptr;
  copy->Initialize();
  // Taken before the move empties the unique_ptr. The returned pointer dies when LateUpdate erases
  // the finished shake, so callers must not hold it beyond that.
  Shake* running = copy.get();
  shakes().push_back(std::move(copy));
  return running;
}

Shake* CameraManager::ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise,
                                glm::vec3 _moveExtent, glm::vec3 _rotateExtent, float _speed) {
  // This shake is only a template, destroyed on return; the pointer handed back is to the copy in
  // the list.
  std::unique_ptr<Shake> made = Shake::Create(_smooth, _noise, _moveExtent, _rotateExtent, _speed);
  return ShakePlay(made.get());
}

Shake* CameraManager::ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise,
                                glm::vec3 _moveExtent, glm::vec3 _rotateExtent, float _speed,
                                float _duration) {
  std::unique_ptr<Shake> made =
      Shake::Create(_smooth, _noise, _moveExtent, _rotateExtent, _speed, _duration);
  return ShakePlay(made.get());
}

void CameraManager::ShakeStopAll(bool _immediate) {
  // Nothing is erased here, even for an immediate stop; LateUpdate removes each shake once it
  // reports being done.
  for (auto& shake : shakes()) shake->Stop(_immediate);
}

void CameraManager::LateUpdate() {
  // Comes before the early return so that retired transitions are freed on frames without shakes
  // as well.
  m_retiredTransitions.clear();

  auto& list = shakes();
  if (list.empty()) return;
  glm::mat4 m(1.0f);
  // Newest first, over a snapshot: finished shakes leave the list as they are met.
  std::vector<Shake*> snapshot;
  snapshot.reserve(list.size());
  for (auto& s : list) snapshot.push_back(s.get());
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    Shake* shake = *it;
    // With A started before B, the product becomes B * A, so A acts on a point first. A shake that
    // finishes this frame has already added its matrix.
    m = m * shake->ComputeMatrix();
    if (shake->IsDone()) {
      auto found = std::find_if(list.begin(), list.end(),
                                [shake](const auto& owned) { return owned.get() == shake; });
      // Erasing destroys this shake only; the other snapshot pointers stay valid because moving a
      // unique_ptr does not move its object.
      if (found != list.end()) list.erase(found);
      // Gives the view back to the camera's transform. If other shakes still run, the matrix set
      // below replaces this reset in the same step.
      if (platform::Camera* c = camera.get()) c->ResetWorldToCameraMatrix();
    }
  }
  // Multiplied last, so it acts right after world-to-local and before the shakes: a point 5 units
  // ahead goes from z = 5 to z = -5.
  m = m * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  // With the list empty no matrix is set, so the reset above stands and the last shake leaves no
  // offset behind.
  if (!list.empty())
    if (platform::Camera* c = camera.get())
      c->SetWorldToCameraMatrix(m * transform().worldToLocalMatrix());
}

}  // namespace VantoraTools::CameraManager
