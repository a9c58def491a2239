// EndCharacter: a character standing near the finish who dances (or plays the disc jockey, with
// headphones) from its level's first frame, with a randomly chosen variant.
#pragma once

#include "platform/presentation/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

class EndCharacter : public platform::Behaviour {
 public:
  // Authored.
  bool isDJ = false;
  int danceAnimCount = 1;
  int djAnimCount = 1;
  platform::Handle<platform::SceneObject> heaphones;

  platform::Animator* animator() const { return _animator.get(); }

 protected:
  void Start() override;

 private:
  platform::Handle<platform::Animator> _animator;
};
