/*
 * Builds the world the level manager tests run in: scenes, templates and level data made in code
 * instead of read from asset files. Each Add call creates one level data object, keeps it alive in
 * the fixture and appends its raw pointer to the sequence, so a level's index is the order in
 * which it was added. The manager is made on the first Manager() call and reads that same sequence
 * by pointer, so levels added later are seen too. The registrations at the end give the test types
 * the names by which templates refer to them.
 */
#include "level_manager_fixture.h"

#include "platform/reflection/type_registry.h"

namespace level_manager_test {

// Writes the scene index through the reflected field, so the string passed to FindField must match
// the name registered for SceneLevelData.
void SceneLevelOf::Set(std::string id, int32_t sceneIndex) {
  m_id = std::move(id);
  platform::TypeRegistry::Global()
      .TypeOf<LM::Levels::Scenes::SceneLevelData>()
      ->FindField("m_sceneIndex")
      ->Write(*this, sceneIndex);
}

LevelManagerTest::LevelManagerTest() {
  engine.scenes().CreateScene("Main");
}

LevelManagerTest::~LevelManagerTest() = default;

// The id and type are pasted into the JSON text unescaped, so neither may contain a quote or a
// backslash.
void LevelManagerTest::AddTemplateLevel(const std::string& id, const std::string& type) {
  platform::Json tree =
      platform::ParseJson(R"({"name": ")" + id + R"(", "components": [{"type": ")" + type +
                              R"("}], "children": [{"name": "Track"}]})",
                          "test template " + id);
  // The level data holds a raw pointer to the template. Keeping templates behind unique_ptr means
  // their addresses survive growth of the vector.
  templates_.push_back(
      platform::Template::FromJson(tree, "test template " + id, platform::Assets()));
  auto level = std::make_unique<TemplateLevel>();
  level->Set(id, templates_.back().get());
  sequence.m_levelsData.push_back(level.get());
  levels_.push_back(std::move(level));
}

void LevelManagerTest::AddSceneLevel(const std::string& id, bool withLevel) {
  // The builder outlives this call, so it captures withLevel by value. Its objects are created in
  // the scene it is handed, not in the main one.
  const int index = engine.scenes().AddScene(id, [withLevel](platform::Scene& into, std::string&) {
    platform::Engine& e = platform::engine();
    platform::SceneObject* root = e.CreateObject("Root", &into);
    platform::SceneObject* holder = e.CreateObject("Level", &into);
    holder->transform().SetParent(&root->transform(), false);
    if (withLevel) holder->AddComponent<TestSceneLevel>();
    e.CreateObject("Scenery", &into);
    return true;
  });
  auto level = std::make_unique<SceneLevelOf>();
  level->Set(id, index);
  sequence.m_levelsData.push_back(level.get());
  levels_.push_back(std::move(level));
}

LM::LevelManager& LevelManagerTest::Manager() {
  if (!manager_) {
    platform::SceneObject* object = engine.CreateObject("Level Manager");
    // The object stays inactive until the sequence is assigned, because the manager checks its
    // sequence on activation and would otherwise find none.
    object->SetActive(false);
    manager_ = object->AddComponent<LM::LevelManager>();
    manager_->m_levelSequence = &sequence;
    object->SetActive(true);
  }
  return *manager_;
}

}  // namespace level_manager_test

// The quoted name is what a template's "type" must spell; AddTemplateLevel uses this one by
// default.
THRONG_REFLECT(level_manager_test::TestPrefabLevel, "Tests.LevelManager.TestPrefabLevel",
               VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel) {}
THRONG_REFLECT(level_manager_test::OtherPrefabLevel, "Tests.LevelManager.OtherPrefabLevel",
               VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel) {}
THRONG_REFLECT(level_manager_test::TestSceneLevel, "Tests.LevelManager.TestSceneLevel",
               VantoraTools::LevelManager::Levels::Scenes::SceneLevel) {}
THRONG_REFLECT(level_manager_test::TemplateLevel, "Tests.LevelManager.TemplateLevel",
               VantoraTools::LevelManager::Levels::Prefabs::PrefabLevelData) {}
THRONG_REFLECT(level_manager_test::SceneLevelOf, "Tests.LevelManager.SceneLevelOf",
               VantoraTools::LevelManager::Levels::Scenes::SceneLevelData) {}
