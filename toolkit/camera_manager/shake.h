// Shake: a procedural camera shake, a small translation and rotation driven by noise under an
// amplitude envelope, for a fixed duration or looping until stopped. Authored as a data asset
// ({"type": "VantoraTools.CameraManager.Shake", "fields": {...}}) or made by Create; either is a
// template. Play (or CameraManager::ShakePlay) runs an owned copy that the camera manager keeps
// in its shake list, multiplies into the camera's view every frame and destroys once it is done.
// Times are the game clock (scaled; a shake freezes while the time scale is 0). Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/reflection/type_registry.h"
#include "platform/scene/asset.h"

namespace VantoraTools::CameraManager {

class Shake : public platform::Asset {
 public:
  enum class SmoothTypes : int32_t { Constant = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
  enum class NoiseTypes : int32_t { Perlin = 0, Sin = 1 };

  // The length given to looping shakes and to stop fades, in seconds.
  static constexpr float TRANSITION_DURATION = 1.0f;
  // Upper bound of the random noise offsets.
  static constexpr float SEED_RANGE = 1000.0f;

  SmoothTypes smooth = SmoothTypes::EaseOut;  // amplitude envelope
  NoiseTypes noise = NoiseTypes::Perlin;
  glm::vec3 moveExtent{0.0f};    // largest translation per axis
  glm::vec3 rotateExtent{0.0f};  // largest rotation per axis, Euler degrees
  float speed = 0;               // noise frequency
  bool loop = false;             // runs until stopped
  float duration = 0;            // seconds, for a shake that does not loop; must be above 0
  glm::vec3 seed{0.0f};          // noise offsets per axis, drawn by Initialize
  float startTime = 0;           // game time at which the current envelope began

  // A looping shake (its duration is set when it starts), owned by the caller.
  static std::unique_ptr<Shake> Create(SmoothTypes _smooth, NoiseTypes _noise,
                                       glm::vec3 _moveExtent, glm::vec3 _rotateExtent,
                                       float _speed);
  // A shake of `_duration` seconds, owned by the caller.
  static std::unique_ptr<Shake> Create(SmoothTypes _smooth, NoiseTypes _noise,
                                       glm::vec3 _moveExtent, glm::vec3 _rotateExtent, float _speed,
                                       float _duration);

  // Runs a copy through the camera manager (CameraManager::ShakePlay); returns the copy, owned by
  // the manager's list and destroyed when it is done (keep a platform::Handle across frames).
  Shake* Play() const;
  // Starts a running copy: start time now, new seeds; a looping shake gets a duration of 1 and an
  // envelope that rises (EaseInOut becomes EaseIn) or stays full (EaseOut becomes Constant).
  void Initialize();
  // Turns a looping shake, or one longer than a second, into a one-second fade-out from full
  // strength; with `_immediate` it is done at once. A shorter one is left to end by itself.
  void Stop(bool _immediate = false);
  // This frame's translation and rotation (translate x rotate), for the camera's view space.
  glm::mat4 ComputeMatrix() const;
  bool IsDone() const { return !loop && Progress() >= 1.0f; }

 private:
  static std::unique_ptr<Shake> Create(SmoothTypes _smooth, NoiseTypes _noise,
                                       glm::vec3 _moveExtent, glm::vec3 _rotateExtent, float _speed,
                                       bool _loop, float _duration);
  // The envelope's progress 0..1, eased out with a quarter sine wave.
  float Progress() const;
  static float ApplyEaseOutSin(float _start, float _end, float _value);
  glm::vec3 AdjustExtents(glm::vec3 _extents, SmoothTypes _smooth) const;
  glm::vec3 ApplyNoise(glm::vec3 _target, glm::vec3 _amplitude) const;
};

}  // namespace VantoraTools::CameraManager
