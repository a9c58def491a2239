// LevelData: the authored description of one level, a data asset shipped with the game. The level
// manager never loads an authored level data itself: it loads a run-time copy that it owns, and
// the copy creates the level (a Level behaviour at the level's root) and registers itself as the
// manager's active level data. The two concrete kinds are SceneLevelData and PrefabLevelData.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/asset.h"
#include "platform/scene/object.h"

namespace platform {
template <class>
struct Reflector;
}
namespace VantoraTools::LevelManager {
class LevelManager;
}

namespace VantoraTools::LevelManager::Levels {

class Level;

class LevelData : public platform::Asset {
 public:
  using ProgressCallback = std::function<void(float)>;
  using FinishCallback = std::function<void()>;

  // The identifier authored in the editor; the manager's Unload finds copies by it.
  const std::string& Id() const { return m_id; }
  // How messages name this level data: its identifier, else its asset's name.
  std::string Label() const;
  // The level this level data created when it loaded; null until then, and once it is destroyed.
  Levels::Level* Level() const { return m_level.get(); }

  // Start loading the level. Progress is a fraction from 0 to 1; either callback may be empty.
  void LoadLevel(ProgressCallback _onProgressLoadCallback = nullptr,
                 FinishCallback _onFinishLoadCallback = nullptr);
  // Start unloading the level; the callback (may be empty) runs once it is gone.
  void UnloadLevel(FinishCallback _onFinishUnloadCallback = nullptr);

 protected:
  virtual void Load(ProgressCallback _onProgressLoadCallback,
                    FinishCallback _onFinishLoadCallback) = 0;
  virtual void Unload(FinishCallback _onFinishUnloadCallback) = 0;

  void SetLevel(Levels::Level* level);
  // A load that ends without creating a level (its content holds none) calls this instead of the
  // finish callback, so that the level manager lets the requests waiting behind it go on.
  void ReportLoadAbandoned();

  std::string m_id;

 private:
  friend class VantoraTools::LevelManager::LevelManager;
  template <class>
  friend struct ::platform::Reflector;

  platform::Handle<Levels::Level> m_level;
  // Set by the level manager on the copies it loads.
  std::function<void()> m_onLoadAbandoned;
};

}  // namespace VantoraTools::LevelManager::Levels
