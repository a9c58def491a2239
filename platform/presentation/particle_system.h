// Particle effects: authored emission settings that the renderer turns into particles, and the
// play/stop state that game code drives. A run that does not loop ends after `duration` plus the
// particles' lifetime; then the stop action runs (Destroy removes the effect's object). While no
// run plays, the engine leaves the effect out of its per-frame steps (a crowd's thousands of
// idle effects cost nothing a frame).
#pragma once

#include <string>

#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace platform {

enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

class ParticleSystem : public Behaviour {
 public:
  // --- Authored ---
  // What the renderer draws per particle: "Confetti", "Ring" (sound waves), "Spark", "Puff" ...
  std::string look = "Spark";
  float duration = 1;
  bool looping = false;
  bool playOnAwake = false;
  float startLifetime = 1;
  float startSpeed = 3;
  float startSize = 0.2f;
  Color startColor = Color::white();
  bool randomColors = false;  // each particle picks a bright hue
  float emissionRate = 20;    // particles per second while playing
  int burst = 0;              // particles emitted at once when the run starts
  float gravity = 0;          // downward acceleration, units per second squared
  float spread = 30;          // cone half-angle in degrees around the object's up axis
  ParticleStopAction stopAction = ParticleStopAction::None;

  // --- Control ---
  // Starts a new run from time 0 (children's effects too, when withChildren).
  void Play(bool withChildren = true);
  // Stops emitting; particles alive keep going unless clear.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear() { runTime_ = -1; }
  // Back to the state of a fresh copy of its template: no run, and the next Play scatters as a
  // fresh copy's first one does. For effects kept for reuse (their stop action then None).
  void Rewind();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Seconds since Play (the renderer's particle clock), or -1 when nothing is alive.
  float runTime() const { return runTime_; }
  // Seconds of emission in this run (less than runTime once stopped).
  float emittedFor() const { return emittedFor_; }
  // Changes with every Play, so each run scatters differently.
  uint32_t seed() const { return seed_; }
  int playCount() const { return playCount_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  bool playing_ = false;
  bool emitting_ = false;
  float runTime_ = -1;
  float emittedFor_ = 0;
  uint32_t seed_ = 1;
  int playCount_ = 0;
};

}  // namespace platform
