// LevelManager: loads the game's levels one at a time by level index and remembers which level is
// active. It asks its level sequence which level data belongs to an index, makes a run-time copy
// of that level data (the authored asset is never changed) and tells the copy to load itself; the
// copy links its level and registers itself as ActiveLevelData.
//
// One per game scene (Singleton<LevelManager>: lives and dies with its scene, a second one is
// destroyed with its object, none is created on demand). It owns every copy and the request log.
//
// Requests are serialised: a LoadLevel or Unload made while another request's unload or load is
// still running (a scene level takes frames) waits and runs, in the order of the calls, once that
// one has ended. Template levels load and unload within the call, so they never wait.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/level_manager/level.h"
#include "toolkit/level_manager/level_data.h"
#include "toolkit/level_manager/level_sequence.h"

namespace VantoraTools::LevelManager {

class LevelManager : public Core::DesignPatterns::Singleton<LevelManager> {
 public:
  // One load request, as logged.
  struct sLoadingLevelInfos {
    sLoadingLevelInfos(int32_t _index, std::function<void()> _onStartLoad,
                       std::function<void(float)> _onProgressLoad,
                       std::function<void()> _onFinishLoad);
    int32_t _index;
    std::function<void()> _onStartLoad;
    std::function<void(float)> _onProgressLoad;
    std::function<void()> _onFinishLoad;
  };

  LevelManager();
  ~LevelManager() override;

  // --- The active level ---
  // The level data whose level was created last, while it exists; never cleared by unloading.
  Levels::LevelData* ActiveLevelData() const { return m_activeLevelData.get(); }
  void SetActiveLevelData(Levels::LevelData* levelData) { m_activeLevelData = levelData; }
  // ActiveLevelData()'s level, or null.
  Levels::Level* ActiveLevel() const;
  template <class T>
  T* GetActiveLevel() const {
    return dynamic_cast<T*>(ActiveLevel());
  }
  template <class T>
  T* GetActiveLevelData() const {
    return dynamic_cast<T*>(ActiveLevelData());
  }

  // --- The sequence (authored, never changed at run time) ---
  Levels::LevelSequences::LevelSequence* LevelSequence() const { return m_levelSequence; }
  Levels::LevelSequences::LevelSequence* GetLevelSequence() const { return m_levelSequence; }

  // --- Loaded copies ---
  // The number of LoadLevel calls so far.
  int32_t LoadedLevelDataCount() const { return static_cast<int32_t>(m_loadingLevelsInfo.size()); }
  // Every copy told to load, in the order of loading; entries are never removed. Owned by the
  // manager; valid while it lives.
  const std::vector<Levels::LevelData*>& GetAllLoadedLevelData() const { return m_loadedLevels; }
  // Throws std::out_of_range for an index outside 0 ... count - 1.
  Levels::LevelData* GetLoadedLevelDataAt(int32_t _index) const;

  // --- Requests ---
  // Loads the level of `_index`, first unloading the active level when `_autoUnload` is set and
  // there is one. `_onStartLoad` runs when the new level starts loading, the other two are handed
  // to the level data. An index the sequence cannot place is rejected with std::out_of_range when
  // the request runs within this call, and logged as an error when it runs later.
  void LoadLevel(int32_t _index, std::function<void()> _onStartLoad = nullptr,
                 std::function<void(float)> _onProgressLoad = nullptr,
                 std::function<void()> _onFinishLoad = nullptr, bool _autoUnload = true);
  // Unloads the earliest loaded copy of the level data of `_index`. Throws std::out_of_range when
  // the sequence cannot place the index or no loaded copy carries its id; a copy that was
  // already unloaded is reported as a warning and left alone (no callback).
  void Unload(int32_t _index, std::function<void()> _onFinishUnload = nullptr);

  // True while a request's unload or load is running; further requests wait behind it.
  bool IsBusy() const { return m_busy; }
  // Requests waiting behind the running one.
  int PendingRequestCount() const { return static_cast<int>(m_waiting.size()); }

  // Authored: the level order. Read only when the manager is created.
  Levels::LevelSequences::LevelSequence* m_levelSequence = nullptr;

 protected:
  // Reports a missing sequence or one whose data breaks its limits (naming asset and field).
  void Awake() override;

 private:
  struct Request {
    bool unload = false;
    sLoadingLevelInfos load{0, nullptr, nullptr, nullptr};
    bool autoUnload = true;
    Levels::LevelData* unloadTarget = nullptr;
    std::function<void()> onFinishUnload;
  };

  // Runs the request now, or queues it behind the running one.
  void Run(Request request, bool fromCaller);
  void AddLevel(const sLoadingLevelInfos& loadingLevelInfos);
  void BeginUnload(Levels::LevelData& levelData, std::function<void()> onFinished);
  void EndRequest();
  bool IsUnloaded(const Levels::LevelData* levelData) const;

  std::vector<Levels::LevelData*> m_loadedLevels;
  std::vector<sLoadingLevelInfos> m_loadingLevelsInfo;
  platform::Handle<Levels::LevelData> m_activeLevelData;

  std::vector<std::unique_ptr<Levels::LevelData>> m_copies;  // owns every copy ever made
  std::vector<const Levels::LevelData*> m_unloaded;          // copies told to unload
  std::deque<Request> m_waiting;
  bool m_busy = false;
  // While a request runs inside the caller's LoadLevel, its failure goes back to the caller.
  bool m_callerWaits = false;
  // Set when the running load ends before the copy was added to the loaded list.
  bool m_endedEarly = false;
  bool m_addingLevel = false;
};

}  // namespace VantoraTools::LevelManager
