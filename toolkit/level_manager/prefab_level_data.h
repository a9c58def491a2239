// PrefabLevelData: a level made from an object template. Loading copies the template under the
// level manager's scene object and links the copy, all within the LoadLevel call; unloading
// schedules the copy's destruction (it is gone at the end of the frame) and reports at once.
#pragma once

#include "platform/content/template.h"
#include "toolkit/level_manager/level_data.h"
#include "toolkit/level_manager/prefab_level.h"

namespace VantoraTools::LevelManager::Levels::Prefabs {

class PrefabLevelData : public LevelData {
 public:
  // Authored: the template whose root carries a PrefabLevel.
  platform::TemplateRef<PrefabLevel> m_levelRef;

 protected:
  // Never reports progress. A missing or refused template is logged as an error; the load then
  // ends without a level and without the finish callback.
  void Load(ProgressCallback _onProgressLoadCallback,
            FinishCallback _onFinishLoadCallback) override;
  void Unload(FinishCallback _onFinishUnloadCallback) override;
};

}  // namespace VantoraTools::LevelManager::Levels::Prefabs
