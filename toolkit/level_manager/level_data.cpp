/*
 * Routes the public load and unload calls to the virtual Load and Unload of the concrete level
 * data, moving the callbacks along, and holds the handle to the level that a load creates.
 */
#include "toolkit/level_manager/level_data.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/level_manager/level.h"

namespace VantoraTools::LevelManager::Levels {

void LevelData::LoadLevel(ProgressCallback _onProgressLoadCallback,
                          FinishCallback _onFinishLoadCallback) {
  Load(std::move(_onProgressLoadCallback), std::move(_onFinishLoadCallback));
}

void LevelData::UnloadLevel(FinishCallback _onFinishUnloadCallback) {
  Unload(std::move(_onFinishUnloadCallback));
}

void LevelData::SetLevel(Levels::Level* level) {
  m_level = level;
}

std::string LevelData::Label() const {
  if (!m_id.empty()) return m_id;
  if (!name().empty()) return "(no m_id) " + name();
  return "(no m_id, made in code)";
}

void LevelData::ReportLoadAbandoned() {
  if (m_onLoadAbandoned) {
    // The member is emptied before the call, so one assignment gives at most one report, and a
    // callback that installs a new one does not have it wiped afterwards.
    std::function<void()> report = std::move(m_onLoadAbandoned);
    m_onLoadAbandoned = nullptr;
    report();
  }
}

}  // namespace VantoraTools::LevelManager::Levels

THRONG_REFLECT(VantoraTools::LevelManager::Levels::LevelData,
               "VantoraTools.LevelManager.Levels.LevelData", platform::Asset) {
  type.Field("m_id", &VantoraTools::LevelManager::Levels::LevelData::m_id).Private();
}
