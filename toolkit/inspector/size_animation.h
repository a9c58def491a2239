// SizeAnimation: a scale pulse played on a scene object from three curves (x, y, z over the
// fraction of the duration), added to, applied as, or multiplying the object's scale at creation.
// The inspector's controls pulse when a value they write is changed on the way (an integer
// field rounding a slider's float). SizeAnimationPreset is the authored data asset a pulse can
// load by name.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/event.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/tween/animation_curve.h"

class SizeAnimationPreset : public platform::Asset {
 public:
  enum class Mode : int32_t { ADD = 0, APPLY = 1, MULTIPLY = 2 };
  struct Curve {
    platform::AnimationCurve x, y, z;
  };
  Curve curve;
  float duration = 1;
  bool loop = true;
  Mode mode = Mode::ADD;
};

class SizeAnimation : public platform::Behaviour {
 public:
  using Curve = SizeAnimationPreset::Curve;

  const SizeAnimationPreset* current = nullptr;  // loaded again at every start of play
  std::vector<const SizeAnimationPreset*> presets;
  Curve curve;
  float duration = 1;
  bool loop = true;
  SizeAnimationPreset::Mode mode = SizeAnimationPreset::Mode::ADD;
  bool playOnAwake = false;
  float intensity = 1;
  float speed = 1;
  bool overrideLoop = false;
  platform::Event<> onAnimationEnd;
  bool playing = false;
  glm::vec3 initialSize{1.0f};
  float timer = 0;

  void Load(const SizeAnimationPreset& pPreset);
  void Play(bool pRestart);
  void Play(const SizeAnimationPreset& pPreset);
  void Play(const std::string& pName);
  void Restart() { timer = 0; }
  void Pause() { playing = false; }
  void Stop();
  bool IsPlaying() const { return playing; }
  void Clean() { onAnimationEnd.Clear(); }

 protected:
  void Awake() override;
  void Update() override;
};
