// Level roots: the level end a CustomLevel finds, and the shipped levels of the sequence.
#include "game/custom_level.h"

#include <gtest/gtest.h>

#include "game_scene.h"
#include "platform/content/template.h"
#include "toolkit/level_manager/level_sequence_by_loop.h"
#include "toolkit/level_manager/prefab_level_data.h"

namespace game_test {
namespace {

using CustomLevelTest = GameTest;

// Instantiates level templates and checks the levelEnd that the CustomLevel of the copy has found
// by the time Instantiate returns. The first two tests parse small trees from JSON text, one with
// two ends and one with none. The last walks the shipped level sequence and makes a copy of each
// level, so a broken level asset fails here and not during play.
TEST_F(CustomLevelTest, TheFirstLevelEndInTheTreeIsTheFinishLine) {
  // Early sits one level deeper than Late but comes first in a depth-first walk. A search by
  // levels of the tree, or of direct children only, would pick Late instead.
  const std::string text = R"({"name": "Level", "components": [{"type": "CustomLevel"}],
    "children": [
      {"name": "Track", "children": [{"name": "Early", "position": [0, 0, 40],
                                      "components": [{"type": "LevelEnd"}]}]},
      {"name": "Late", "position": [0, 0, 90], "components": [{"type": "LevelEnd"}]}]})";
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
  // A missing end leaves the pointer null and logs a warning; the copy is still made, so code
  // using levelEnd cannot rely on it for such a level.
  EXPECT_EQ(copy->levelEnd, nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "holds no LevelEnd"));
}

// Every level the shipped sequence names is a template level with a CustomLevel root whose level
// end carries its effects, and the ids differ (Unload finds copies by id).
TEST_F(CustomLevelTest, TheShippedLevelsAreCustomLevelsWithEffects) {
  namespace LM = VantoraTools::LevelManager;
  auto* sequence =
      platform::AssetsOf(*engine).Find<LM::Levels::LevelSequences::LevelSequenceByLoop>(
          "levels/LevelSequence");
  ASSERT_NE(sequence, nullptr);
  ASSERT_EQ(sequence->LimitsFault(), "");
  ASSERT_GE(sequence->NbLevels(), 2);
  std::vector<std::string> ids;
  for (LM::Levels::LevelData* data : sequence->m_levelsData) {
    auto* prefab = dynamic_cast<LM::Levels::Prefabs::PrefabLevelData*>(data);
    ASSERT_NE(prefab, nullptr) << data->Id();
    // Comparing with the ids gathered so far covers each pair once: the third level is checked
    // against the first and the second.
    for (const std::string& id : ids) EXPECT_NE(id, data->Id());
    ids.push_back(data->Id());
    // The same asset is wrapped again as a CustomLevel reference, so Instantiate hands back that
    // component of the copy.
    CustomLevel* level =
        platform::Instantiate(platform::TemplateRef<CustomLevel>(prefab->m_levelRef.asset()));
    ASSERT_NE(level, nullptr) << data->Id();
    ASSERT_NE(level->levelEnd, nullptr) << data->Id();
    EXPECT_GT(level->levelEnd->transform().position().z, 0.0f);
    EXPECT_EQ(level->levelEnd->confettiFXs.size(), 2u);
    EXPECT_EQ(level->levelEnd->soundWavesFXs.size(), 1u);
    // The size check counts entries only; a null entry would still pass it.
    for (const auto& fx : level->levelEnd->confettiFXs) EXPECT_NE(fx, nullptr);
  }
  // The copies of all levels have been made by now, so one warning or error from any of them fails
  // the test.
  EXPECT_EQ(log.Count(platform::LogType::Warning), 0);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

}  // namespace
}  // namespace game_test
