/*
 * Owns the subsystems of a running game, installs them for static calls and advances them frame by
 * frame. Step moves the clock, runs the fixed steps with physics, then the per-frame updates,
 * routines, tweens and late updates, all reading the same clock. Settings and analytics are
 * created on first use, the other subsystems with the engine. Destruction deletes the remaining
 * objects first, while the subsystems their callbacks may call still exist.
 */
#include "platform/engine/engine.h"

#include <cassert>

#include "platform/base/clock.h"
#include "platform/base/installed.h"
#include "platform/content/asset_database.h"
#include "platform/content/scene_loader.h"
#include "platform/display/screen.h"
#include "platform/engine/internal/behaviour_registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/presentation/render_settings.h"
#include "platform/scene/routine_runner.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/audio_output.h"
#include "platform/services/haptics.h"
#include "platform/services/stored_settings.h"
#include "platform/tween/tween_runner.h"

namespace platform {

namespace {
Engine* g_current = nullptr;
}  // namespace

// What static calls reach while this engine lives: its scenes, physics, tweens, input, render
// settings, assets folder and (through the slot that owns it, which SetAudio refills) audio output.
struct Engine::Installs {
  Installed<SceneManager>::Scope scenes;
  Installed<PhysicsWorld>::Scope physics;
  Installed<TweenRunner>::Scope tweens;
  Installed<Input>::Scope input;
  Installed<RenderSettings>::Scope renderSettings;
  Installed<AssetDatabase>::Scope assets;
  Installed<std::unique_ptr<AudioOutput>>::Scope audio;
};

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      clock_(std::make_unique<Clock>()),
      screen_(std::make_unique<Screen>()),
      routines_(std::make_unique<RoutineRunner>(*clock_)),
      behaviours_(std::make_unique<BehaviourRegistry>(*clock_, *routines_)),
      scenes_(std::make_unique<SceneManager>(*clock_, *screen_, *routines_, *behaviours_)),
      physics_(std::make_unique<PhysicsWorld>()),
      tweens_(std::make_unique<TweenRunner>(clock_.get())),
      input_(std::make_unique<Input>(clock_.get(), screen_.get())),
      renderSettings_(std::make_unique<RenderSettings>()),
      haptics_(std::make_unique<LoggedHaptics>()),
      audio_(std::make_unique<NullAudioOutput>()) {
  // Physics reports trigger contacts through this handler and behaviours deliver them. It captures
  // this, so the engine must stay at its address.
  physics_->SetTriggerHandler(
      [this](SceneObject& target, Collider& other) { behaviours_->SendTriggerEnter(target, other); });
  installs_.reset(new Installs{Installed<SceneManager>::Scope(*scenes_),
                               Installed<PhysicsWorld>::Scope(*physics_),
                               Installed<TweenRunner>::Scope(*tweens_),
                               Installed<Input>::Scope(*input_),
                               Installed<RenderSettings>::Scope(*renderSettings_),
                               Installed<AssetDatabase>::Scope(AssetsOf(*this)),
                               Installed<std::unique_ptr<AudioOutput>>::Scope(audio_)});
  // Engines nest: a new one becomes current and its destructor brings back the one before. They
  // must therefore be destroyed in reverse order of creation.
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Everything still alive gets its disable and destroy callbacks while the subsystems exist, so
  // that static registrations (singletons, listeners) are cleared before the engine goes.
  behaviours_->DeleteAll(*scenes_);
  // Restored after the deletions, so destroy callbacks can still reach this engine through
  // Current().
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
  // A sink set before the first call keeps the file sink from being made; setting null brings the
  // file sink back at the next call.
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

// --- Frames ---

void Engine::Step(float unscaledDelta) {
  inFrame_ = true;
  tweens_->BeginFrame();
  clock_->Advance(unscaledDelta);
  input_->BeginFrame(clock_->unscaledTime());

  const double fixedDelta = clock_->fixedDeltaTime;
  // Frame time is saved up and spent in whole fixed steps. With a fixed step of 0.02, a frame of
  // 0.05 runs two steps and leaves 0.01; another 0.05 then makes 0.06 and runs three.
  fixedAccumulator_ += clock_->deltaTime();
  int steps = 0;
  // The tolerance keeps rounding from delaying a step: 0.01999999 counts as 0.02. The cap bounds
  // the work of one frame, and unspent time carries over: 2 seconds at 0.02 runs 50 steps and
  // leaves 1 second.
  while (fixedAccumulator_ + 1e-7 >= fixedDelta && steps < 50) {
    fixedAccumulator_ -= fixedDelta;
    ++steps;
    behaviours_->FixedUpdate();
    physics_->Step();
  }
  // A step taken through the tolerance can leave a tiny negative remainder, which is dropped.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  // Routines and tweens run between the two updates, so LateUpdate sees what they moved this
  // frame.
  behaviours_->Update();
  routines_->ResumeReady();
  tweens_->Update(clock_->deltaTime(), clock_->unscaledDeltaTime());
  behaviours_->LateUpdate();
  scenes_->Tick();
  behaviours_->EndOfFrame();
  tweens_->EndFrame();
  inFrame_ = false;
}

void Engine::Quit() {
  // Raises a flag and nothing more, so a frame in progress runs to its end.
  quitRequested_ = true;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before the callbacks go out, so a quit handler that calls Shutdown again returns at once.
  shutDown_ = true;
  behaviours_->SendApplicationQuit();
}

void Engine::SetFocus(bool hasFocus) {
  // Behaviours hear of the change before the listeners of focusChanged.
  behaviours_->SendApplicationFocus(hasFocus);
  focusChanged.Invoke(hasFocus);
}

// --- Objects ---

SceneObject* Engine::CreateObject(std::string name, Scene* scene) {
  return scenes_->CreateObject(std::move(name), scene);
}

void Engine::Destroy(Object* object, float delay) {
  behaviours_->Destroy(object, delay);
}

void Engine::DestroyImmediate(Object* object) {
  behaviours_->DestroyImmediate(object);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  scenes_->DontDestroyOnLoad(object);
}

// --- Content ---

AssetDatabase& AssetsOf(const Engine& engine) {
  // An empty assetsDir falls back to the assets folder of the source tree, whose path is fixed at
  // compile time.
  if (!engine.config().assetsDir.empty())
    return AssetDatabase::ForFolder(engine.config().assetsDir);
  return AssetDatabase::ForFolder(std::filesystem::path(THRONG_SOURCE_DIR) / "assets");
}

int RegisterContentScenes(Engine& engine) {
  return RegisterContentScenes(engine.scenes(), AssetsOf(engine));
}

}  // namespace platform
