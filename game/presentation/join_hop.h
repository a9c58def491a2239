// A follower that joins the crowd hops: its visible body jumps up and lands again once, when the
// follower first appears. Only the body (a child of the character) moves, never the character's
// own transform, so the crowd's formation is untouched. The leader and idle characters stay put.
#pragma once

#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

class JoinHop : public platform::Behaviour {
 public:
  platform::Handle<platform::SceneObject> body;  // the part that hops; none: no hop
  float height = 0.7f;     // world units at the top of the hop
  float duration = 0.28f;  // up and down, seconds of game time

 protected:
  void Start() override;

 private:
  THRONG_REFLECT_FRIEND;
};
