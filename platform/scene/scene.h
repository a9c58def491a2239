// Scenes and the scene manager: scenes by name and build index, single and additive loads,
// asynchronous loads and unloads polled once per frame, and the persistent scene that holds
// objects surviving scene loads. The manager owns every scene; a scene owns its root objects.
//
// The manager is the scene model's root: it holds the clock, the screen, the routines and the
// behaviours' bookkeeping that the model runs on (all owned by the engine, which makes them first),
// and objects reach them through their scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/scene/scene_object.h"

namespace platform {

class BehaviourLifecycle;
class Clock;
class RoutineRunner;
class SceneManager;
class Screen;

class Scene {
 public:
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in order; owned by the scene.
  const std::vector<SceneObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  // The manager that owns this scene.
  SceneManager& manager() const { return *manager_; }

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Transform;
  Scene(std::string name, int buildIndex, SceneManager& manager)
      : name_(std::move(name)), buildIndex_(buildIndex), manager_(&manager) {}
  void AddRoot(SceneObject* object, int index = -1);
  void RemoveRoot(SceneObject* object);

  std::string name_;
  int buildIndex_;
  SceneManager* manager_;
  bool loaded_ = false;
  std::vector<SceneObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload. Shared by the manager and whoever polls it.
struct AsyncOperation {
  float progress = 0;  // 0 to 1; a load reaches 0.9 while loading and 1 once done
  bool isDone = false;
  bool failed = false;  // the scene could not be built (the error was logged)
  std::function<void(AsyncOperation&)> completed;
};

// Builds the objects of a named scene into `into`. Returns false with a message when the content is
// bad; nothing built so far is kept then.
using SceneBuilder = std::function<bool(Scene& into, std::string& error)>;

class SceneManager {
 public:
  // Each of these outlives the manager.
  SceneManager(Clock& clock, Screen& screen, RoutineRunner& routines,
               BehaviourLifecycle& lifecycle);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // --- What the scene model runs on ---
  Clock& clock() const { return clock_; }
  Screen& screen() const { return screen_; }
  RoutineRunner& routines() const { return routines_; }
  BehaviourLifecycle& lifecycle() const { return lifecycle_; }

  // --- Objects ---
  // A new empty root object in `scene`, else the active scene, else a new "Untitled" one.
  SceneObject* CreateObject(std::string name, Scene* scene = nullptr);
  // Moves a root object (and its subtree) to the persistent scene; a child is refused with a
  // warning.
  void DontDestroyOnLoad(SceneObject* object);
  // Every scene object, depth first over all loaded scenes: the persistent scene first, then the
  // others in load order. The root lists are copied, so `visit` may add or remove roots.
  template <class F>
  void ForEachObject(bool includeInactive, F&& visit) {
    for (auto& scene : scenes_)
      for (SceneObject* root : std::vector<SceneObject*>(scene->GetRootGameObjects()))
        root->VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
          visit(const_cast<SceneObject&>(o));
          return true;
        });
  }
  // The first T in the order ForEachObject visits. It only looks, so it walks the lists in place
  // (no copy of the roots) and stops at the first one found.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    for (auto& scene : scenes_)
      for (SceneObject* root : scene->GetRootGameObjects()) {
        root->VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
          found = o.GetComponent<T>();
          return found == nullptr;
        });
        if (found) return found;
      }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](SceneObject& o) { o.GetComponents(out); });
    return out;
  }

  // --- The build list: scene names in build-index order, each with its builder ---
  int AddScene(const std::string& name, SceneBuilder builder);  // returns the build index
  // Used for names that were not added explicitly (content scenes found by name).
  void SetFallbackBuilder(std::function<SceneBuilder(const std::string& name)> fallback);
  int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
  std::string SceneNameByBuildIndex(int index) const;  // empty when out of range

  // --- Loaded scenes ---
  int sceneCount() const;  // loaded scenes, the persistent one excluded
  Scene* GetSceneAt(int index) const;
  Scene* GetSceneByName(const std::string& name) const;
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene& persistentScene() { return *persistent_; }
  // Every scene including the persistent one; for walks over all objects.
  const std::vector<std::unique_ptr<Scene>>& allScenes() const { return scenes_; }
  // An empty scene created at start so that objects always have a home.
  Scene& CreateScene(const std::string& name);

  // --- Loading ---
  // Builds the scene now. Single unloads every other scene (the persistent one excepted) once the
  // new one is built. Returns null, logs, and changes nothing when the scene is unknown or bad.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Progress advances once per frame; the scene is built when it completes.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Destroys the scene's objects at once (their destroy callbacks run) and drops the scene.
  void UnloadSceneNow(Scene* scene);

  // Frames an asynchronous load takes before it completes (at least 1).
  int asyncLoadFrames = 3;

  Event<Scene*, LoadSceneMode> sceneLoaded;
  Event<const std::string&> sceneUnloaded;

  // Called once per frame by the engine.
  void Tick();

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadSceneMode mode;
    bool unload;
    int framesLeft;
  };
  SceneBuilder FindBuilder(const std::string& name, int& buildIndex) const;
  Scene* Build(const std::string& name, LoadSceneMode mode);
  // The name at a build index, or empty with the error logged.
  std::string NameForLoad(int buildIndex) const;

  Clock& clock_;
  Screen& screen_;
  RoutineRunner& routines_;
  BehaviourLifecycle& lifecycle_;

  struct BuildEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<BuildEntry> build_;
  std::function<SceneBuilder(const std::string&)> fallback_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the persistent scene
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace platform
