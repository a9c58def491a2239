// The engine: owns the clock, the scenes, the routines, the behaviours' bookkeeping, physics,
// tweens, input, stored settings and the outside services, and runs one frame at a time. It makes
// each system with the clock and screen it needs, installs the systems that static calls reach
// (platform/base/installed.h), and connects physics' trigger reports to the behaviours. One engine
// is current at a time (tests make their own); engine() reaches it from game code.
//
// One frame (Step): clock, input, pending first starts, physics steps at the fixed interval with
// trigger reports, per-frame calls, routines, tweens, after-update calls, scene loading progress,
// end of frame (destructions).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {

class AssetDatabase;
class BehaviourRegistry;
class Clock;
class Input;
class PhysicsWorld;
class TweenRunner;
class StoredSettings;
class Haptics;
class AudioOutput;
class AnalyticsSink;
class RoutineRunner;
class Screen;
struct RenderSettings;

struct EngineConfig {
  // Where settings, saves and analytics go. Empty: a fresh temporary folder is not made; files go
  // to the current folder. Front-ends pass the user's data folder or --data-dir.
  std::filesystem::path dataDir;
  // Root of the shipped content (scenes, templates, assets).
  std::filesystem::path assetsDir;
  // Modes of the run chosen at launch (--tester / ?tester=1, --ads NAME / ?ads=NAME).
  bool tester = false;   // a tester build: the testers' panels and their opening gestures
  std::string ads = {};  // the advert backend to attach ("debug"); empty: none
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();  // asserts that an engine exists
  static bool HasCurrent();

  const EngineConfig& config() const { return config_; }

  // --- Subsystems, owned by the engine ---
  Clock& clock() { return *clock_; }
  SceneManager& scenes() { return *scenes_; }
  PhysicsWorld& physics() { return *physics_; }
  TweenRunner& tweens() { return *tweens_; }
  Input& input() { return *input_; }
  RoutineRunner& routines() { return *routines_; }
  // The behaviours' bookkeeping (platform/engine/internal/behaviour_registry.h); not for game code.
  BehaviourRegistry& behaviours() { return *behaviours_; }
  StoredSettings& settings();  // opened on first use from <dataDir>/settings.json
  Screen& screen() { return *screen_; }
  RenderSettings& renderSettings() { return *renderSettings_; }  // fog, ambient light

  // --- Outside services; the engine owns them, Set* replaces them (tests, front-ends) ---
  Haptics& haptics() { return *haptics_; }
  AudioOutput& audio() { return *audio_; }
  AnalyticsSink& analytics();  // appends to <dataDir>/analytics.jsonl unless replaced
  void SetHaptics(std::unique_ptr<Haptics> h);
  void SetAudio(std::unique_ptr<AudioOutput> a);
  void SetAnalytics(std::unique_ptr<AnalyticsSink> a);

  // --- Frames ---
  void Step(float unscaledDelta);
  bool inFrame() const { return inFrame_; }
  void Quit();  // asks the front-end to stop; OnApplicationQuit runs in Shutdown
  bool quitRequested() const { return quitRequested_; }
  // Runs OnApplicationQuit on every behaviour; called once by the front-end before it exits.
  void Shutdown();
  void SetFocus(bool hasFocus);
  int targetFrameRate = -1;
  bool neverSleep = false;

  // --- Objects ---
  // A new empty root object in the active scene (or the given one).
  SceneObject* CreateObject(std::string name, Scene* scene = nullptr);
  // Destruction happens at the end of the frame (or after `delay` seconds of game time). Until then
  // the object answers lookups. Destroying a scene object destroys its children and components.
  void Destroy(Object* object, float delay = 0);
  // Deletes at once; for content loaders and shutdown, not for game code in the middle of a frame.
  void DestroyImmediate(Object* object);
  // Moves a root object (and its subtree) to the persistent scene.
  void DontDestroyOnLoad(SceneObject* object);

  // Every scene object, depth first over all loaded scenes: the persistent scene first, then the
  // others in load order.
  template <class F>
  void ForEachObject(bool includeInactive, F&& visit) {
    scenes_->ForEachObject(includeInactive, std::forward<F>(visit));
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    return scenes_->FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return scenes_->FindObjectsOfType<T>(includeInactive);
  }

  Event<bool> focusChanged;

 private:
  struct Installs;

  EngineConfig config_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<BehaviourRegistry> behaviours_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<RenderSettings> renderSettings_;
  std::unique_ptr<StoredSettings> settings_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<AnalyticsSink> analytics_;
  std::unique_ptr<Installs> installs_;  // last: uninstalled before the systems go

  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  Engine* previous_ = nullptr;
};

inline Engine& engine() {
  return Engine::Current();
}

// --- Content of an engine's assets folder (platform/content) ---
// The database of this engine's assets folder (EngineConfig::assetsDir, or the source tree's
// assets/ when that is empty).
AssetDatabase& AssetsOf(const Engine& engine);
// Adds the build list's scenes of the engine's assets folder to engine.scenes(); see
// platform/content/scene_loader.h.
int RegisterContentScenes(Engine& engine);

}  // namespace platform
