// LevelEnd: the finish line of a level (its world z) and the celebration effects played when the
// crowd reaches it. One stands inside every level template.
#pragma once

#include <vector>

#include "platform/presentation/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

class LevelEnd : public platform::Behaviour {
 public:
  // Plays every confetti burst in list order, then every sound-wave ring. Called at level
  // complete; entries whose effect is gone are skipped.
  void Activate();

  // Authored; both start empty.
  std::vector<platform::Handle<platform::ParticleSystem>> confettiFXs;
  std::vector<platform::Handle<platform::ParticleSystem>> soundWavesFXs;
};
