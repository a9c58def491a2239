/*
 * Owns the scenes and carries out loading, unloading and moving objects to the persistent scene. A
 * load finds a builder by name, lets it fill an unlisted Scene with callbacks held back, then
 * lists the scene, activates its roots and tells the listeners. Direct loads do this at once;
 * async requests wait in pending_ until Tick reaches them and takes the same path through Build.
 * Slot 0 of scenes_ always holds the persistent scene, so loops that must pass it over start at 1.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/behaviour_lifecycle.h"

namespace platform {

Scene::~Scene() {
  // Normally emptied by the engine first; whatever is left goes without callbacks.
  for (SceneObject* root : roots_) delete root;
}

// An index outside the list appends: with three roots, 1 inserts after the first, while -1 and 3
// append. Only the object's own scene pointer is set here, not those of its children.
void Scene::AddRoot(SceneObject* object, int index) {
  object->scene_ = this;
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(object);
  else
    roots_.insert(roots_.begin() + index, object);
}

void Scene::RemoveRoot(SceneObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

SceneManager::SceneManager(Clock& clock, Screen& screen, RoutineRunner& routines,
                           BehaviourLifecycle& lifecycle)
    : clock_(clock), screen_(screen), routines_(routines), lifecycle_(lifecycle) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", -1, *this)));
  persistent_ = scenes_.back().get();
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

SceneObject* SceneManager::CreateObject(std::string name, Scene* scene) {
  if (!scene) scene = GetActiveScene();
  // CreateScene makes the new scene active when there is none, so later objects made without a
  // scene land in it too.
  if (!scene) scene = &CreateScene("Untitled");
  auto* object = new SceneObject(std::move(name), scene);
  scene->AddRoot(object);
  return object;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  if (object->transform().parent()) {
    Log::Warning(
        "DontDestroyOnLoad only works for root GameObjects or components on root "
        "GameObjects.");
    return;
  }
  // The old scene must be read before AddRoot overwrites the pointer. An object left in both root
  // lists would be deleted twice.
  if (Scene* s = object->scene()) s->RemoveRoot(object);
  persistent_->AddRoot(object);
  object->SetSceneRecursive(persistent_);
}

int SceneManager::AddScene(const std::string& name, SceneBuilder builder) {
  // A known name keeps its build index and gets the new builder: with A and B listed, adding A
  // again returns 0.
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) {
      build_[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  build_.push_back({name, std::move(builder)});
  return static_cast<int>(build_.size()) - 1;
}

void SceneManager::SetFallbackBuilder(std::function<SceneBuilder(const std::string&)> fallback) {
  fallback_ = std::move(fallback);
}

std::string SceneManager::SceneNameByBuildIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(build_.size())) return {};
  return build_[static_cast<size_t>(index)].name;
}

int SceneManager::sceneCount() const {
  return static_cast<int>(scenes_.size()) - 1;
}

// Indices count ordinary scenes only, so 0 maps to slot 1.
Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return scenes_[static_cast<size_t>(index) + 1].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i]->name() == name) return scenes_[i].get();
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || scene == persistent_) return false;
  for (auto& s : scenes_)
    if (s.get() == scene) {
      active_ = scene;
      return true;
    }
  return false;
}

Scene& SceneManager::CreateScene(const std::string& name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, -1, *this)));
  Scene* s = scenes_.back().get();
  s->loaded_ = true;
  if (!active_) active_ = s;
  return *s;
}

// The build list wins over the fallback, and a scene from the fallback gets build index -1. An
// empty result means that neither knows the name.
SceneBuilder SceneManager::FindBuilder(const std::string& name, int& buildIndex) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) {
      buildIndex = static_cast<int>(i);
      return build_[i].builder;
    }
  buildIndex = -1;
  return fallback_ ? fallback_(name) : SceneBuilder();
}

// The new scene is built before any old one is unloaded, so an unknown name or a refused build
// returns null and leaves the listed scenes in place, even in Single mode.
Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
  int buildIndex = -1;
  SceneBuilder builder = FindBuilder(name, buildIndex);
  if (!builder) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  std::unique_ptr<Scene> scene(new Scene(name, buildIndex, *this));
  std::string error;
  lifecycle_.SuspendCallbacks();
  bool ok = builder(*scene, error);
  lifecycle_.ResumeCallbacks();
  if (!ok) {
    Log::Error("Scene '" + name + "' refused: " + error);
    // The roots go while their Scene still exists; the unique_ptr deletes it on return.
    for (SceneObject* root : std::vector<SceneObject*>(scene->roots_))
      lifecycle_.DestroyImmediate(root);
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    // Collected first, because UnloadSceneNow erases from scenes_. Its sceneUnloaded listeners run
    // while the new scene isn't listed yet.
    for (size_t i = 1; i < scenes_.size(); ++i) old.push_back(scenes_[i].get());
    for (Scene* s : old) UnloadSceneNow(s);
  }
  scene->loaded_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  if (!active_ || mode == LoadSceneMode::Single) active_ = raw;
  // The scene is listed by now, so creation callbacks can look it up. The walk uses a copy of the
  // roots, as a callback may move one away with DontDestroyOnLoad or create another.
  for (SceneObject* root : std::vector<SceneObject*>(raw->roots_)) lifecycle_.Activate(*root);
  sceneLoaded.Invoke(raw, mode);
  return raw;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  return Build(name, mode);
}

std::string SceneManager::NameForLoad(int buildIndex) const {
  std::string name = SceneNameByBuildIndex(buildIndex);
  if (name.empty())
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: the build list has " + std::to_string(build_.size()) +
               " scenes");
  return name;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string name = NameForLoad(buildIndex);
  return name.empty() ? nullptr : Build(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // The minimum of 1 makes a zero or negative setting build on the first Tick that reaches the
  // request. An unknown name isn't reported here; it shows as failed once the request has run.
  pending_.push_back({op, name, mode, false, std::max(1, asyncLoadFrames)});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  std::string name = NameForLoad(buildIndex);
  return name.empty() ? nullptr : LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || scene == persistent_ || !GetSceneByName(scene->name())) {
    Log::Error("UnloadSceneAsync: the scene is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({op, scene->name(), LoadSceneMode::Additive, true, 1});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

void SceneManager::UnloadSceneNow(Scene* scene) {
  if (!scene || scene == persistent_) return;
  for (SceneObject* root : std::vector<SceneObject*>(scene->roots_)) lifecycle_.DeleteTree(root);
  // Copied because the erase below deletes the scene, and the listeners get the name after that.
  std::string name = scene->name();
  scene->loaded_ = false;
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i].get() == scene) {
      scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (active_ == scene) active_ = scenes_.size() > 1 ? scenes_[1].get() : nullptr;
  sceneUnloaded.Invoke(name);
}

// Requests run one after another in the order they were made: only the first pending request
// progresses in a frame.
void SceneManager::Tick() {
  if (pending_.empty()) return;
  Pending& p = pending_.front();
  if (p.unload) {
    // The scene is looked up again by name. If it has gone in the meantime, UnloadSceneNow gets
    // null and does nothing, and the request still ends as done.
    UnloadSceneNow(GetSceneByName(p.name));
    p.op->progress = 1;
  } else if (--p.framesLeft > 0) {
    // With asyncLoadFrames at 3, two ticks add 0.3 each and the third builds the scene and sets 1.
    p.op->progress = std::min(0.9f, p.op->progress + 0.9f / static_cast<float>(asyncLoadFrames));
    return;
  } else {
    Scene* s = Build(p.name, p.mode);
    p.op->failed = s == nullptr;
    p.op->progress = 1;
  }
  p.op->isDone = true;
  // The request leaves the queue before its callback runs, so the callback can queue another load
  // without disturbing this one.
  Pending done = std::move(pending_.front());
  pending_.erase(pending_.begin());
  if (done.op->completed) done.op->completed(*done.op);
}

}  // namespace platform
