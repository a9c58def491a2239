#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/base/clock.h"
#include "platform/input/input.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/presentation/render_settings.h"
#include "platform/scene/routine_runner.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/audio_output.h"
#include "platform/services/haptics.h"
#include "platform/services/stored_settings.h"
#include "platform/tween/tween_runner.h"
#include "platform/display/screen.h"

namespace platform {

namespace {
Engine* g_current = nullptr;

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      clock_(std::make_unique<Clock>()),
      scenes_(std::make_unique<SceneManager>()),
      routines_(std::make_unique<RoutineRunner>(*clock_)),
      physics_(std::make_unique<PhysicsWorld>()),
      tweens_(std::make_unique<TweenRunner>()),
      input_(std::make_unique<Input>()),
      screen_(std::make_unique<Screen>()),
      renderSettings_(std::make_unique<RenderSettings>()),
      haptics_(std::make_unique<LoggedHaptics>()),
      audio_(std::make_unique<NullAudioOutput>()) {
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Everything still alive gets its disable and destroy callbacks while the subsystems exist, so
  // that static registrations (singletons, listeners) are cleared before the engine goes.
  for (auto& scene : scenes_->allScenes())
    for (SceneObject* root : std::vector<SceneObject*>(scene->GetRootGameObjects()))
      DeleteTree(root);
  destroyQueue_.clear();
  delayed_.clear();
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "No engine: create a platform::Engine before using scene objects");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

StoredSettings& Engine::settings() {
  if (!settings_) settings_ = std::make_unique<StoredSettings>(config_.dataDir / "settings.json");
  return *settings_;
}

AnalyticsSink& Engine::analytics() {
  if (!analytics_)
    analytics_ = std::make_unique<FileAnalyticsSink>(config_.dataDir / "analytics.jsonl", *clock_);
  return *analytics_;
}

void Engine::SetHaptics(std::unique_ptr<Haptics> h) {
  haptics_ = std::move(h);
}
void Engine::SetAudio(std::unique_ptr<AudioOutput> a) {
  audio_ = std::move(a);
}
void Engine::SetAnalytics(std::unique_ptr<AnalyticsSink> a) {
  analytics_ = std::move(a);
}

// --- Behaviour bookkeeping ---

void Engine::OnBehaviourAdded(Behaviour& b) {
  if (callbacksSuspended() || !b.gameObject().activeInHierarchy()) return;
  Activate(b.gameObject());
}

void Engine::Activate(SceneObject& root) {
  // Snapshot first: creation callbacks may add, move or destroy objects.
  std::vector<Handle<SceneObject>> objects;
  root.VisitDepthFirst(false, [&](const SceneObject& o) {
    objects.emplace_back(const_cast<SceneObject*>(&o));
    return true;
  });
  for (auto& handle : objects) {
    SceneObject* o = handle.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
      if (!b || b->destroyRequested()) continue;
      Handle<Behaviour> alive(b);
      if (!b->awoken_) {
        b->awoken_ = true;
        b->registered_ = true;
        b->creationIndex_ = nextCreationIndex_++;
        added_.push_back(b);
        b->Awake();
        if (!alive || !o->activeInHierarchy()) continue;
      }
      if (b->enabled_ && !b->enableCalled_) CallEnable(*b);
    }
  }
}

void Engine::OnActivationChanged(SceneObject& object, bool nowActive) {
  if (callbacksSuspended()) return;
  if (nowActive) {
    Activate(object);
    return;
  }
  std::vector<Handle<Behaviour>> toDisable;
  object.VisitDepthFirst(true, [&](const SceneObject& o) {
    for (auto& c : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) toDisable.emplace_back(b);
    return true;
  });
  for (auto& h : toDisable) {
    Behaviour* b = h.get();
    if (!b) continue;
    routines_->StopAll(*b);
    if (b->enableCalled_) CallDisable(*b);
  }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
  if (callbacksSuspended() || !b.awoken_) return;
  if (b.enabled_ && !b.enableCalled_ && b.gameObject().activeInHierarchy())
    CallEnable(b);
  else if (!b.enabled_ && b.enableCalled_)
    CallDisable(b);
}

void Engine::CallEnable(Behaviour& b) {
  b.enableCalled_ = true;
  if (!b.started_) startQueue_.push_back(&b);
  b.OnEnable();
}

void Engine::CallDisable(Behaviour& b) {
  b.enableCalled_ = false;
  b.OnDisable();
}

void Engine::RemoveBehaviour(Behaviour& b) {
  if (!b.registered_) return;
  b.registered_ = false;
  auto it = std::find(added_.begin(), added_.end(), &b);
  if (it != added_.end()) {
    added_.erase(it);
  } else if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) {
    behaviours_[b.slot_] = nullptr;
    behavioursDirty_ = true;
  }
  auto s = std::find(startQueue_.begin(), startQueue_.end(), &b);
  if (s != startQueue_.end()) *s = nullptr;
  routines_->StopAll(b);
}

// New behaviours join the sorted list between phases, never while a phase walks it.
void Engine::MergeAdded() {
  if (added_.empty()) return;
  CompactBehaviours();
  auto less = [](const Behaviour* a, const Behaviour* b) {
    const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->creationIndex_ < b->creationIndex_;
  };
  std::sort(added_.begin(), added_.end(), less);
  const size_t mid = behaviours_.size();
  behaviours_.insert(behaviours_.end(), added_.begin(), added_.end());
  added_.clear();
  std::inplace_merge(behaviours_.begin(), behaviours_.begin() + static_cast<std::ptrdiff_t>(mid),
                     behaviours_.end(), less);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
}

void Engine::CompactBehaviours() {
  if (!behavioursDirty_) return;
  behavioursDirty_ = false;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                    behaviours_.end());
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
}

void Engine::RunPendingStarts() {
  // Starts may enable further behaviours; those start in the same pass.
  while (!startQueue_.empty()) {
    std::vector<Behaviour*> raw;
    raw.swap(startQueue_);
    raw.erase(std::remove(raw.begin(), raw.end(), nullptr), raw.end());
    std::sort(raw.begin(), raw.end(), [](const Behaviour* a, const Behaviour* b) {
      const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
      return oa != ob ? oa < ob : a->creationIndex_ < b->creationIndex_;
    });
    // Handles, because a Start may destroy behaviours later in the batch.
    std::vector<Handle<Behaviour>> batch(raw.begin(), raw.end());
    for (auto& h : batch) {
      Behaviour* b = h.get();
      if (!b || b->started_ || !b->enableCalled_ || !b->registered_) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

template <class F>
void Engine::ForEachStarted(F&& call) {
  MergeAdded();
  RunPendingStarts();
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->enableCalled_ && b->started_) call(*b);
  }
}

// --- Frames ---

void Engine::Step(float unscaledDelta) {
  inFrame_ = true;
  clock_->Advance(unscaledDelta);
  input_->BeginFrame(clock_->unscaledTime());

  const double fixedDelta = clock_->fixedDeltaTime;
  fixedAccumulator_ += clock_->deltaTime();
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= fixedDelta && steps < 50) {
    fixedAccumulator_ -= fixedDelta;
    ++steps;
    ForEachStarted([](Behaviour& b) { b.FixedUpdate(); });
    physics_->Step();
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  ForEachStarted([](Behaviour& b) { b.Update(); });
  routines_->ResumeReady();
  tweens_->Update(clock_->deltaTime(), clock_->unscaledDeltaTime());
  ForEachStarted([](Behaviour& b) { b.LateUpdate(); });
  scenes_->Tick();
  EndOfFrame();
  inFrame_ = false;
}

void Engine::EndOfFrame() {
  if (!delayed_.empty()) {
    const double now = clock_->time();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      if (!it->target) {
        it = delayed_.erase(it);
      } else if (it->at <= now + kTimeEpsilon) {
        destroyQueue_.push_back(it->target);
        it = delayed_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Destroy callbacks may ask for more destruction; that is carried out in the same pass.
  for (int round = 0; !destroyQueue_.empty() && round < 100; ++round) {
    std::vector<Handle<Object>> queue;
    queue.swap(destroyQueue_);
    for (auto& h : queue) {
      Object* o = h.get();
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o))
        DeleteTree(so);
      else if (auto* c = dynamic_cast<Component*>(o))
        DeleteComponent(c);
      else
        delete o;
    }
  }
  CompactBehaviours();
}

void Engine::Quit() {
  quitRequested_ = true;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  MergeAdded();
  for (Behaviour* b : std::vector<Behaviour*>(behaviours_))
    if (b && b->registered_) b->OnApplicationQuit();
}

void Engine::SetFocus(bool hasFocus) {
  MergeAdded();
  std::vector<Handle<Behaviour>> all(behaviours_.begin(), behaviours_.end());
  for (auto& h : all)
    if (Behaviour* b = h.get(); b && b->registered_) b->OnApplicationFocus(hasFocus);
  focusChanged.Invoke(hasFocus);
}

// --- Objects ---

SceneObject* Engine::CreateObject(std::string name, Scene* scene) {
  if (!scene) scene = scenes_->GetActiveScene();
  if (!scene) scene = &scenes_->CreateScene("Untitled");
  auto* object = new SceneObject(std::move(name), scene);
  scene->AddRoot(object);
  return object;
}

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    delayed_.push_back({Handle<Object>(object), clock_->time() + static_cast<double>(delay)});
    return;
  }
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  if (auto* so = dynamic_cast<SceneObject*>(object)) {
    // Children count as being destroyed too, for lookups that skip doomed objects.
    so->VisitDepthFirst(true, [](const SceneObject& o) {
      const_cast<SceneObject&>(o).destroyRequested_ = true;
      return true;
    });
  }
  destroyQueue_.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* so = dynamic_cast<SceneObject*>(object))
    DeleteTree(so);
  else if (auto* c = dynamic_cast<Component*>(object))
    DeleteComponent(c);
  else
    delete object;
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  if (object->transform().parent()) {
    Log::Warning(
        "DontDestroyOnLoad only works for root GameObjects or components on root "
        "GameObjects.");
    return;
  }
  if (Scene* s = object->scene()) s->RemoveRoot(object);
  scenes_->persistentScene().AddRoot(object);
  object->SetSceneRecursive(&scenes_->persistentScene());
}

void Engine::DeleteTree(SceneObject* object) {
  std::vector<Handle<Behaviour>> doomed;
  object->VisitDepthFirst(true, [&](const SceneObject& o) {
    const_cast<SceneObject&>(o).destroyRequested_ = true;
    for (auto& c : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) doomed.emplace_back(b);
    return true;
  });
  for (auto& h : doomed)
    if (Behaviour* b = h.get(); b && b->enableCalled_) CallDisable(*b);
  for (auto& h : doomed)
    if (Behaviour* b = h.get()) {
      RemoveBehaviour(*b);
      b->OnDestroy();
    }
  object->transform().DetachFromParent();
  delete object;
}

void Engine::DeleteComponent(Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_) {
    if (b->enableCalled_) CallDisable(*b);
    RemoveBehaviour(*b);
    b->OnDestroy();
  }
  auto& list = c->gameObject().components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
}

void Engine::SendTriggerEnter(SceneObject& target, Collider& other) {
  if (!target.activeInHierarchy()) return;
  std::vector<Handle<Behaviour>> receivers;
  for (auto& c : target.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) receivers.emplace_back(b);
  // A receiver may destroy the other collider at once; later receivers then get nothing.
  Handle<Collider> otherAlive(&other);
  for (auto& h : receivers) {
    if (!otherAlive) break;
    if (Behaviour* b = h.get()) b->OnTriggerEnter(other);
  }
}

}  // namespace platform
