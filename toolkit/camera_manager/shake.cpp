/*
 * Turns a shake's settings, the game clock and noise into a matrix. Initialize stamps the start
 * time and draws the seeds; after that ComputeMatrix works everything out afresh from the fields
 * and the clock, through AdjustExtents, Progress and ApplyNoise, and stores nothing. Stop rewrites
 * those same fields, so a fade-out takes the ordinary path.
 */
#include "toolkit/camera_manager/shake.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/perlin_noise.h"
#include "platform/engine/engine.h"
#include "platform/scene/transform.h"
#include "toolkit/camera_manager/camera_manager.h"
#include "toolkit/core/extensions/random_source.h"

THRONG_REFLECT_ENUM(VantoraTools::CameraManager::Shake::SmoothTypes,
                    "VantoraTools.CameraManager.Shake+SmoothTypes", "Constant", "EaseIn", "EaseOut",
                    "EaseInOut");
THRONG_REFLECT_ENUM(VantoraTools::CameraManager::Shake::NoiseTypes,
                    "VantoraTools.CameraManager.Shake+NoiseTypes", "Perlin", "Sin");

THRONG_REFLECT(VantoraTools::CameraManager::Shake, "VantoraTools.CameraManager.Shake",
               platform::Asset) {
  using C = VantoraTools::CameraManager::Shake;
  // Initialize overwrites seed and startTime, so authored values for them do not last.
  type.Field("smooth", &C::smooth)
      .Field("noise", &C::noise)
      .Field("moveExtent", &C::moveExtent)
      .Field("rotateExtent", &C::rotateExtent)
      .Field("speed", &C::speed)
      .Field("loop", &C::loop)
      .Field("duration", &C::duration)
      .Field("seed", &C::seed)
      .Field("startTime", &C::startTime);
}

namespace VantoraTools::CameraManager {

namespace {

// Without an engine the time stays at 0, so a shake can be evaluated but does not advance.
float Now() {
  return platform::Engine::HasCurrent() ? platform::engine().clock().time() : 0.0f;
}

constexpr float kHalfPi = 1.5707964f;

}  // namespace

std::unique_ptr<Shake> Shake::Create(SmoothTypes _smooth, NoiseTypes _noise, glm::vec3 _moveExtent,
                                     glm::vec3 _rotateExtent, float _speed, bool _loop,
                                     float _duration) {
  auto made = std::make_unique<Shake>();
  made->smooth = _smooth;
  made->noise = _noise;
  made->moveExtent = _moveExtent;
  made->rotateExtent = _rotateExtent;
  made->speed = _speed;
  made->loop = _loop;
  made->duration = _duration;
  return made;
}

std::unique_ptr<Shake> Shake::Create(SmoothTypes _smooth, NoiseTypes _noise, glm::vec3 _moveExtent,
                                     glm::vec3 _rotateExtent, float _speed) {
  return Create(_smooth, _noise, _moveExtent, _rotateExtent, _speed, true, 0.0f);
}

std::unique_ptr<Shake> Shake::Create(SmoothTypes _smooth, NoiseTypes _noise, glm::vec3 _moveExtent,
                                     glm::vec3 _rotateExtent, float _speed, float _duration) {
  return Create(_smooth, _noise, _moveExtent, _rotateExtent, _speed, false, _duration);
}

// Callers must allow for a null result when no manager exists.
Shake* Shake::Play() const {
  CameraManager* manager = CameraManager::Instance();
  if (!manager) {
    platform::Log::Error("Shake: Play needs a camera manager; there is none, so nothing shakes");
    return nullptr;
  }
  return manager->ShakePlay(this);
}

void Shake::Initialize() {
  startTime = Now();
  auto& random = Core::Extensions::RandomSource::Default();
  seed.x = random.Range(0.0f, SEED_RANGE);
  seed.y = random.Range(0.0f, SEED_RANGE);
  seed.z = random.Range(0.0f, SEED_RANGE);
  // For a loop, duration is only the length of the opening envelope. Progress then stays at 1,
  // where EaseOut and EaseInOut would both leave zero amplitude, hence the swap.
  if (loop) {
    duration = TRANSITION_DURATION;
    if (smooth == SmoothTypes::EaseInOut)
      smooth = SmoothTypes::EaseIn;
    else if (smooth == SmoothTypes::EaseOut)
      smooth = SmoothTypes::Constant;
  } else if (!(duration > 0.0f)) {
    platform::Log::Warning("Shake: '" + name() +
                           "' does not loop and needs a duration above 0 (it has " +
                           std::to_string(duration) + "); it ends at once");
  }
}

void Shake::Stop(bool _immediate) {
  // After one Stop the shake no longer loops and lasts exactly 1 second, so a second call returns
  // here and does not restart the fade.
  if (!loop && duration <= TRANSITION_DURATION) return;
  loop = false;
  smooth = SmoothTypes::EaseOut;
  duration = TRANSITION_DURATION;
  // Backdating the start by the whole fade puts Progress at its end straight away.
  startTime = _immediate ? Now() - TRANSITION_DURATION : Now();
}

// Rises fast, then levels off: a value of 0.5 gives sin(pi/4), about 0.71 of the range.
float Shake::ApplyEaseOutSin(float _start, float _end, float _value) {
  return (_end - _start) * std::sin(_value * kHalfPi) + _start;
}

float Shake::Progress() const {
  // Without a positive duration there is nothing to run: the shake is over.
  if (!(duration > 0.0f)) return 1.0f;
  const float linear = std::clamp((Now() - startTime) / duration, 0.0f, 1.0f);
  return ApplyEaseOutSin(0.0f, 1.0f, linear);
}

glm::vec3 Shake::AdjustExtents(glm::vec3 _extents, SmoothTypes _smooth) const {
  const float p = Progress();
  switch (_smooth) {
    case SmoothTypes::Constant:
      return _extents;
    case SmoothTypes::EaseIn:
      return _extents * p;
    case SmoothTypes::EaseOut:
      return _extents * (1.0f - p);
    case SmoothTypes::EaseInOut:
      // The halves meet at p = 0.5, so the peak is half the extent. Progress is eased, so that
      // comes a third of the way through: sin(pi/6) = 0.5.
      return p < 0.5f ? _extents * p : _extents * (1.0f - p);
  }
  return _extents;
}

glm::vec3 Shake::ApplyNoise(glm::vec3 _target, glm::vec3 _amplitude) const {
  glm::vec3 out(0.0f);
  for (int c = 0; c < 3; ++c) {
    // Recentres a 0..1 sample to -1..1 times the amplitude: 0.75 gives half of it.
    if (noise == NoiseTypes::Perlin)
      out[c] = 2.0f * _amplitude[c] * (platform::PerlinNoise(_target[c], _target[c]) - 0.5f);
    else
      out[c] = _amplitude[c] * std::sin(_target[c]);
  }
  return out;
}

glm::mat4 Shake::ComputeMatrix() const {
  const float now = Now();
  // Uses the clock itself, not the time since startTime, so Stop can move startTime without making
  // the noise jump. With seed 10, time 2 and speed 3 the sample point is 36.
  const glm::vec3 target = (seed + glm::vec3(now)) * speed;
  const glm::vec3 zero(0.0f);
  const glm::vec3 translation =
      moveExtent != zero ? ApplyNoise(target, AdjustExtents(moveExtent, smooth)) : zero;
  const glm::quat rotation =
      rotateExtent != zero
          ? platform::EulerToQuat(ApplyNoise(target, AdjustExtents(rotateExtent, smooth)))
          : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // A point is rotated first and then shifted, so the rotation does not turn the offset.
  return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation);
}

}  // namespace VantoraTools::CameraManager
