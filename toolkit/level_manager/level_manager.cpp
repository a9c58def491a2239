/*
 * Runs level loads and unloads one at a time. LoadLevel and Unload wrap their arguments in a
 * Request; Run starts it, or queues it while m_busy is set, and a load goes through AddLevel,
 * which copies the authored data and lets the copy load the level. The finish callbacks lead to
 * EndRequest, which clears m_busy and starts the next in order of arrival. A request that has
 * started must reach EndRequest, or everything queued behind it waits for good.
 */
#include "toolkit/level_manager/level_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/content/asset_database.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/design_patterns/singleton_attribute.h"

namespace VantoraTools::LevelManager {

LevelManager::sLoadingLevelInfos::sLoadingLevelInfos(int32_t _index,
                                                     std::function<void()> _onStartLoad,
                                                     std::function<void(float)> _onProgressLoad,
                                                     std::function<void()> _onFinishLoad)
    : _index(_index),
      _onStartLoad(std::move(_onStartLoad)),
      _onProgressLoad(std::move(_onProgressLoad)),
      _onFinishLoad(std::move(_onFinishLoad)) {}

LevelManager::LevelManager() = default;
LevelManager::~LevelManager() = default;

void LevelManager::Awake() {
  Singleton<LevelManager>::Awake();
  // A missing sequence or bad limits are only reported here; LoadLevel and Unload deal with a
  // missing sequence at each call.
  if (!m_levelSequence) {
    platform::Log::Warning(
        "LevelManager: m_levelSequence names no level sequence; no level can load");
  } else if (std::string fault = m_levelSequence->LimitsFault(); !fault.empty()) {
    platform::Log::Error("LevelManager: " + fault);
  }
}

Levels::Level* LevelManager::ActiveLevel() const {
  Levels::LevelData* active = ActiveLevelData();
  return active ? active->Level() : nullptr;
}

Levels::LevelData* LevelManager::GetLoadedLevelDataAt(int32_t _index) const {
  if (_index < 0 || static_cast<size_t>(_index) >= m_loadedLevels.size())
    throw std::out_of_range("LevelManager: no loaded level data at " + std::to_string(_index) +
                            " (" + std::to_string(m_loadedLevels.size()) + " loaded)");
  return m_loadedLevels[static_cast<size_t>(_index)];
}

void LevelManager::LoadLevel(int32_t _index, std::function<void()> _onStartLoad,
                             std::function<void(float)> _onProgressLoad,
                             std::function<void()> _onFinishLoad, bool _autoUnload) {
  sLoadingLevelInfos record(_index, std::move(_onStartLoad), std::move(_onProgressLoad),
                            std::move(_onFinishLoad));
  // The record is kept before anything can fail, so the list also holds requests that never load;
  // it is copied because the original moves into the request below.
  m_loadingLevelsInfo.push_back(record);
  if (!m_levelSequence) {
    platform::Log::Error("LevelManager: level index " + std::to_string(_index) +
                         " is not loaded: m_levelSequence names no level sequence");
    return;
  }
  Request request;
  request.load = std::move(record);
  request.autoUnload = _autoUnload;
  Run(std::move(request), true);
}

void LevelManager::Unload(int32_t _index, std::function<void()> _onFinishUnload) {
  if (!m_levelSequence)
    throw std::out_of_range("LevelManager: Unload(" + std::to_string(_index) +
                            "): m_levelSequence names no level sequence");
  // The sequence is asked again (a cached sequence may add an entry for the index).
  Levels::LevelData* authored = m_levelSequence->GetLevel(_index);
  const std::string id = authored ? authored->Id() : std::string();
  auto found = std::find_if(m_loadedLevels.begin(), m_loadedLevels.end(),
                            [&id](const Levels::LevelData* copy) { return copy->Id() == id; });
  // A load still waiting in the queue has no copy yet, so it cannot be found here.
  if (found == m_loadedLevels.end())
    throw std::out_of_range("LevelManager: Unload(" + std::to_string(_index) +
                            "): no loaded level data carries the id '" + id + "'");
  Request request;
  request.unload = true;
  request.unloadTarget = *found;
  request.onFinishUnload = std::move(_onFinishUnload);
  Run(std::move(request), true);
}

void LevelManager::Run(Request request, bool fromCaller) {
  // A queued request loses `fromCaller`: by the time it runs, a failure can no longer go back to
  // the caller and is logged.
  if (m_busy) {
    m_waiting.push_back(std::move(request));
    return;
  }
  m_busy = true;
  // Callbacks may arrive frames later, when the manager may be destroyed; the handle then reads
  // empty, where `this` would dangle.
  platform::Handle<LevelManager> self(this);

  if (request.unload) {
    Levels::LevelData& target = *request.unloadTarget;
    // The target was chosen when Unload was called; a request ahead of it in the queue may have
    // unloaded it since.
    if (IsUnloaded(&target)) {
      platform::Log::Warning("LevelManager: Unload: the level data '" + target.Id() +
                             "' is already unloaded; nothing is done");
      EndRequest();
      return;
    }
    BeginUnload(target, [self, finish = std::move(request.onFinishUnload)] {
      // m_busy is still set here, so a load or unload asked for by the callback joins the end of
      // the queue.
      if (finish) finish();
      if (self) self->EndRequest();
    });
    return;
  }

  // A level already unloaded (by Unload) is not unloaded a second time.
  Levels::LevelData* active = ActiveLevelData();
  if (active && request.autoUnload && !IsUnloaded(active)) {
    // The callback runs within this call for a template level (a failure of the load then goes
    // back to the caller), frames later for a scene level.
    m_callerWaits = fromCaller;
    BeginUnload(*active, [self, record = request.load] {
      if (self) self->AddLevel(record);
    });
    // Cleared so that a callback arriving later finds false and logs its failure instead of
    // throwing.
    m_callerWaits = false;
    return;
  }
  m_callerWaits = fromCaller;
  AddLevel(request.load);
  m_callerWaits = false;
}

void LevelManager::BeginUnload(Levels::LevelData& levelData, std::function<void()> onFinished) {
  // Marked before the unloading starts, because its callback may run within the call and the level
  // then already counts as unloaded.
  m_unloaded.push_back(&levelData);
  levelData.UnloadLevel(std::move(onFinished));
}

bool LevelManager::IsUnloaded(const Levels::LevelData* levelData) const {
  // Compared by address, since copies of one authored level share its id.
  return std::find(m_unloaded.begin(), m_unloaded.end(), levelData) != m_unloaded.end();
}

void LevelManager::AddLevel(const sLoadingLevelInfos& loadingLevelInfos) {
  const bool callerWaits = m_callerWaits;
  m_callerWaits = false;
  std::unique_ptr<Levels::LevelData> copy;
  try {
    if (loadingLevelInfos._onStartLoad) loadingLevelInfos._onStartLoad();
    Levels::LevelData* authored = m_levelSequence->GetLevel(loadingLevelInfos._index);
    if (!authored) throw std::out_of_range("the level sequence gives no level data for it");
    copy = platform::CopyAsset(*authored);
    if (!copy) throw std::runtime_error("its level data '" + authored->Id() + "' cannot be copied");
  } catch (const std::exception& failure) {
    // Nothing has been stored yet, so a failure leaves no copy behind. EndRequest comes before the
    // rethrow, or the queue would stay blocked.
    if (callerWaits) {
      EndRequest();
      throw;
    }
    platform::Log::Error("LevelManager: level index " + std::to_string(loadingLevelInfos._index) +
                         " is not loaded: " + failure.what());
    EndRequest();
    return;
  }

  Levels::LevelData* level = copy.get();
  m_copies.push_back(std::move(copy));
  platform::Handle<LevelManager> self(this);
  level->m_onLoadAbandoned = [self] {
    if (self) self->EndRequest();
  };
  // A template level finishes inside LoadLevel, before the copy joins the loaded list; the next
  // waiting request then runs only once it has joined.
  m_addingLevel = true;
  m_endedEarly = false;
  level->LoadLevel(loadingLevelInfos._onProgressLoad,
                   [self, finish = loadingLevelInfos._onFinishLoad] {
                     if (finish) finish();
                     if (self) self->EndRequest();
                   });
  // A scene level joins the list while it is still loading, so Unload can already find it; that
  // request waits its turn.
  m_loadedLevels.push_back(level);
  m_addingLevel = false;
  // EndRequest was called during LoadLevel and only left a mark; it is carried out now.
  if (m_endedEarly) {
    m_endedEarly = false;
    EndRequest();
  }
}

void LevelManager::EndRequest() {
  if (m_addingLevel) {
    m_endedEarly = true;
    return;
  }
  m_busy = false;
  // A request that needs more frames leaves m_busy set and ends the loop; its own EndRequest goes
  // on with the queue.
  while (!m_busy && !m_waiting.empty()) {
    // Taken off the queue before it runs, since Run can lead back into EndRequest, which would
    // otherwise start the same request again.
    Request next = std::move(m_waiting.front());
    m_waiting.pop_front();
    Run(std::move(next), false);
  }
}

}  // namespace VantoraTools::LevelManager

THRONG_REFLECT(VantoraTools::LevelManager::LevelManager, "VantoraTools.LevelManager.LevelManager",
               platform::Behaviour) {
  using VantoraTools::LevelManager::LevelManager;
  using namespace VantoraTools::Core::DesignPatterns;
  SingletonAttribute(KeepAcrossScenesMode::Disable, MultipleInstanceMode::Ignore,
                     AutoCreateMode::Disable, DestroyMode::SceneObject)
      .AnnotateType(type);
  type.Field("m_levelSequence", &LevelManager::m_levelSequence).Private();
  // The default values belong to the last four parameters; _index has none.
  type.Method("LoadLevel", &LevelManager::LoadLevel,
              {"_index", "_onStartLoad", "_onProgressLoad", "_onFinishLoad", "_autoUnload"},
              {nullptr, nullptr, nullptr, true});
  type.Method("Unload", &LevelManager::Unload, {"_index", "_onFinishUnload"}, {nullptr});
}
