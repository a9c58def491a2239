// Level roots: the level end a CustomLevel finds, and the shipped levels of the sequence.
#include "game/track/custom_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_scene.h"
#include "platform/content/template.h"
#include "toolkit/level_manager/level_sequence.h"
#include "toolkit/level_manager/prefab_level_data.h"

namespace game_test {
namespace {

using CustomLevelTest = GameTest;

// The two ends sit at different depths. Early is one level further down, but its parent Track
// comes before Late among the root's children, so a depth-first walk in child order meets Early
// first, while a walk level by level would meet Late first. Expecting Early therefore fixes the
// search order.
TEST_F(CustomLevelTest, TheFirstLevelEndInTheTreeIsTheFinishLine) {
  const std::string text = R"({"name": "Level", "components": [{"type": "CustomLevel"}],
    "children": [
      {"name": "Track", "children": [{"name": "Early", "position": [0, 0, 40],
                                      "components": [{"type": "LevelEnd"}]}]},
      {"name": "Late", "position": [0, 0, 90], "components": [{"type": "LevelEnd"}]}]})";
  // The local owner has to outlive the Instantiate call, since the reference built from it below
  // is given only the raw pointer.
  auto level = platform::Template::FromJson(platform::ParseJson(text, "two ends"), "two ends",
                                            platform::AssetsOf(*engine));
  CustomLevel* copy = platform::Instantiate(platform::TemplateRef<CustomLevel>(level.get()));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->levelEnd, nullptr);
  EXPECT_EQ(copy->levelEnd->gameObject().name(), "Early");
}

TEST_F(CustomLevelTest, ALevelWithoutEndIsReported) {
  auto level = platform::Template::FromJson(
      platform::ParseJson(R"({"name": "Bare", "components": [{"type": "CustomLevel"}]})", "bare"),
      "bare", platform::AssetsOf(*engine));
  CustomLevel* copy = platform::Instantiate(platform::TemplateRef<CustomLevel>(level.get()));
  ASSERT_NE(copy, nullptr);
  // A missing end does not stop the copy from being made. The pointer stays null and a warning is
  // logged, so code that uses levelEnd has to allow for null.
  EXPECT_EQ(copy->levelEnd, nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "holds no LevelEnd"));
}

// Every level the shipped sequence gives (for the first indices, which reach every authored
// level of the shipped orders) is a template level with a CustomLevel root and a level end, and
// different level data carry different ids (Unload finds copies by id).
TEST_F(CustomLevelTest, TheShippedLevelsAreCustomLevelsWithALevelEnd) {
  namespace LM = VantoraTools::LevelManager;
  auto* sequence = platform::AssetsOf(*engine).Find<LM::Levels::LevelSequences::LevelSequence>(
      "levels/LevelSequence");
  ASSERT_NE(sequence, nullptr);
  // An empty string means the limits have no fault. This is asserted before the loop so that
  // GetLevel is not asked for levels under limits already known to be wrong.
  ASSERT_EQ(sequence->LimitsFault(), "");
  std::vector<const LM::Levels::LevelData*> seen;
  std::vector<std::string> ids;
  for (int32_t index = 0; index < 64; ++index) {
    LM::Levels::LevelData* data = sequence->GetLevel(index);
    ASSERT_NE(data, nullptr) << index;
    // Several indices may give the same data object. Skipping by address means each object is
    // instantiated once and its own id does not count as a duplicate in the check below.
    if (std::find(seen.begin(), seen.end(), data) != seen.end()) continue;
    seen.push_back(data);
    // Only data objects not met before get here, so an id already in the list belongs to another
    // object.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), data->Id()), ids.end()) << data->Id();
    ids.push_back(data->Id());
    auto* prefab = dynamic_cast<LM::Levels::Prefabs::PrefabLevelData*>(data);
    ASSERT_NE(prefab, nullptr) << data->Id();
    CustomLevel* level =
        platform::Instantiate(platform::TemplateRef<CustomLevel>(prefab->m_levelRef.asset()));
    ASSERT_NE(level, nullptr) << data->Id();
    ASSERT_NE(level->levelEnd, nullptr) << data->Id();
    EXPECT_GT(level->levelEnd->transform().position().z, 0.0f) << data->Id();
    for (const auto& fx : level->levelEnd->confettiFXs) EXPECT_NE(fx, nullptr) << data->Id();
    for (const auto& fx : level->levelEnd->soundWavesFXs) EXPECT_NE(fx, nullptr) << data->Id();
    // Each copy is removed before the next is made, so the levels do not pile up in one scene. The
    // skip above comes before Instantiate, so it leaves no copy behind.
    engine->DestroyImmediate(&level->gameObject());
  }
  // With a single distinct level the id comparison would have had nothing to compare.
  EXPECT_GE(seen.size(), 2u);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

}  // namespace
}  // namespace game_test
