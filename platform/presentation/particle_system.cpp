#include "platform/presentation/particle_system.h"

#include "platform/base/clock.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

THRONG_REFLECT_ENUM(platform::ParticleStopAction, "platform.ParticleSystemStopAction", "None",
                    "Disable", "Destroy");
THRONG_REFLECT(platform::ParticleSystem, "platform.ParticleSystem", platform::Behaviour) {
  using P = platform::ParticleSystem;
  type.Field("look", &P::look)
      .Field("duration", &P::duration)
      .Field("looping", &P::looping)
      .Field("playOnAwake", &P::playOnAwake)
      .Field("startLifetime", &P::startLifetime)
      .Field("startSpeed", &P::startSpeed)
      .Field("startSize", &P::startSize)
      .Field("startColor", &P::startColor)
      .Field("randomColors", &P::randomColors)
      .Field("emissionRate", &P::emissionRate)
      .Field("burst", &P::burst)
      .Field("gravity", &P::gravity)
      .Field("spread", &P::spread)
      .Field("stopAction", &P::stopAction);
  type.Method("Play", &P::Play, {"withChildren"}, {platform::Json(true)});
  type.Method("Stop", &P::Stop, {"withChildren", "clear"},
              {platform::Json(true), platform::Json(false)});
}

namespace platform {

// Frame times like 0.02 are not exact in binary; ends within this much count as reached.
constexpr float kTimeSlack = 1e-5f;

void ParticleSystem::Awake() {
  if (playOnAwake) PlaySelf();
  // Until a run starts, the per-frame step has nothing to do: the engine leaves it out.
  SetUpdateIdle(!playing_);
}

void ParticleSystem::PlaySelf() {
  playing_ = true;
  SetUpdateIdle(false);
  emitting_ = true;
  runTime_ = 0;
  emittedFor_ = 0;
  seed_ = seed_ * 1664525u + 1013904223u;
  ++playCount_;
}

void ParticleSystem::StopSelf(bool clear) {
  emitting_ = false;
  if (clear) {
    playing_ = false;
    SetUpdateIdle(true);
    runTime_ = -1;
  }
}

void ParticleSystem::Rewind() {
  playing_ = false;
  SetUpdateIdle(true);
  emitting_ = false;
  runTime_ = -1;
  emittedFor_ = 0;
  seed_ = 1;
  playCount_ = 0;
}

namespace {
// Every effect of `root`'s object and its descendants, inactive ones included, visited in place
// (effects start and stop during play, where a list of them would be made each time).
template <class F>
void ForEachEffect(const SceneObject& root, F&& call) {
  root.VisitDepthFirst(true, [&](const SceneObject& o) {
    for (const auto& c : o.components())
      if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) call(*p);
    return true;
  });
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  ForEachEffect(gameObject(), [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (!withChildren) return StopSelf(clear);
  ForEachEffect(gameObject(), [clear](ParticleSystem& p) { p.StopSelf(clear); });
}

void ParticleSystem::Update() {
  if (!playing_) return;
  const float dt = gameObject().scenes().clock().deltaTime();
  runTime_ += dt;
  if (emitting_) {
    emittedFor_ += dt;
    if (!looping && emittedFor_ + kTimeSlack >= duration) {
      emittedFor_ = duration;
      emitting_ = false;
    }
  }
  // The run is over once nothing is emitting and the last particle has lived its life.
  if (!emitting_ && runTime_ + kTimeSlack >= emittedFor_ + startLifetime) {
    playing_ = false;
    SetUpdateIdle(true);
    runTime_ = -1;
    switch (stopAction) {
      case ParticleStopAction::None:
        break;
      case ParticleStopAction::Disable:
        gameObject().SetActive(false);
        break;
      case ParticleStopAction::Destroy:
        gameObject().scenes().lifecycle().Destroy(&gameObject());
        break;
    }
  }
}

}  // namespace platform
