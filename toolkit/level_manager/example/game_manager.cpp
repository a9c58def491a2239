/*
 * Keeps a level index and asks the level manager for the next one each time a level ends. The end
 * travels over the event bus: NextLevel only raises the active level's OnFinish, and
 * OnLevelFinished, subscribed in Awake, raises the index and loads. A game can therefore raise the
 * event itself without going through the button.
 */
#include "toolkit/level_manager/example/game_manager.h"

#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/design_patterns/event_bus.h"
#include "toolkit/level_manager/example/prefab_level_example.h"
#include "toolkit/level_manager/example/scene_level_example.h"

namespace VantoraTools::LevelManager::Example {

using Core::DesignPatterns::EventBus;

namespace {
// An index the sequence rejects is logged; the example carries on without a level.
void Load(LevelManager& manager, int32_t index) {
  // Only a failure raised within this call arrives here; a load that waits behind another or
  // follows a scene's unloading fails later, and the manager logs that itself. The last argument
  // has the active level unloaded first.
  try {
    manager.LoadLevel(index, nullptr, nullptr, nullptr, true);
  } catch (const std::exception& failure) {
    platform::Log::Error("Example GameManager: level index " + std::to_string(index) +
                         " could not be loaded: " + failure.what());
  }
}
}  // namespace

void GameManager::Awake() {
  m_levelIndex = 0;
  if (LevelManager* manager = m_levelManager.get())
    Load(*manager, 0);
  else
    platform::Log::Error("Example GameManager: m_levelManager names no level manager");
  if (auto* onFinish = EventBus::Get<PrefabLevelExample::OnFinish>())
    onFinish->AddListener(this, &GameManager::OnLevelFinished);
  if (auto* onFinish = EventBus::Get<SceneLevelExample::OnFinish>())
    onFinish->AddListener(this, &GameManager::OnLevelFinished);
  m_listening = true;
}

void GameManager::OnDestroy() {
  // If Awake has not run to its end, there is nothing to remove.
  if (!m_listening) return;
  if (auto* onFinish = EventBus::Get<PrefabLevelExample::OnFinish>())
    onFinish->RemoveListener(this, &GameManager::OnLevelFinished);
  if (auto* onFinish = EventBus::Get<SceneLevelExample::OnFinish>())
    onFinish->RemoveListener(this, &GameManager::OnLevelFinished);
  m_listening = false;
}

void GameManager::NextLevel() {
  LevelManager* manager = m_levelManager.get();
  if (!manager) return;
  if (manager->GetActiveLevel<PrefabLevelExample>()) {
    if (auto* onFinish = EventBus::Get<PrefabLevelExample::OnFinish>()) onFinish->Invoke();
  } else if (manager->GetActiveLevel<SceneLevelExample>()) {
    if (auto* onFinish = EventBus::Get<SceneLevelExample::OnFinish>()) onFinish->Invoke();
  }
}

void GameManager::OnLevelFinished() {
  // The index rises before the load and stays raised if the load fails, so the next OnFinish asks
  // for the one after.
  ++m_levelIndex;
  if (LevelManager* manager = m_levelManager.get()) Load(*manager, m_levelIndex);
}

}  // namespace VantoraTools::LevelManager::Example

THRONG_REFLECT(VantoraTools::LevelManager::Example::GameManager,
               "VantoraTools.LevelManager.Example.GameManager", platform::Behaviour) {
  using VantoraTools::LevelManager::Example::GameManager;
  type.Field("m_levelManager", &GameManager::m_levelManager);
  // Run-time state: Awake sets it to 0.
  type.Field("m_levelIndex", &GameManager::m_levelIndex).NotSerialised();
  type.Method("NextLevel", &GameManager::NextLevel);
}
