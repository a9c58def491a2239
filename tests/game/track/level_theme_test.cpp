// Level themes: the shipped levels wear themes that change every few levels, a level is dressed
// (road, ground, kerbs, sky, fog, props beside the track and off it), and a theme that names a
// missing material or prop, or none, is refused when the level loads, naming the file and field.
#include "game/track/level_theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "game/game_scene.h"
#include "game/track/custom_level.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/presentation/render_settings.h"
#include "platform/presentation/renderer.h"
#include "support/scratch_folder.h"
#include "toolkit/level_manager/level_sequence.h"
#include "toolkit/level_manager/prefab_level_data.h"

namespace game_test {
namespace {

using LevelThemeTest = GameTest;
namespace LM = VantoraTools::LevelManager;

// The theme of each authored level, in the sequence's order.
std::vector<const LevelTheme*> ShippedThemes(platform::Engine& pEngine) {
  auto& assets = platform::AssetsOf(pEngine);
  std::vector<const LevelTheme*> themes;
  // Single digits get a leading zero, so 9 gives Level_09 and 10 gives Level_10. The upper bound
  // has to follow the number of authored levels.
  for (int i = 1; i <= 14; ++i) {
    const std::string path =
        "levels/templates/Level_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    // Casting to a reference throws std::bad_cast when the asset is another type, so a wrong file
    // fails the test here rather than passing a null on.
    const auto& level = dynamic_cast<const platform::Template&>(assets.Load(path));
    CustomLevel* copy = platform::Instantiate(platform::TemplateRef<CustomLevel>(&level));
    // A level that yields no CustomLevel still adds an entry, which keeps index i equal to level i
    // + 1 for the caller's trace messages.
    themes.push_back(copy ? copy->theme : nullptr);
    // Each copy is removed before the next is made, so levels do not pile up in the scene. Callers
    // read the returned themes after this, so a theme must outlive the level that wears it.
    if (copy) pEngine.DestroyImmediate(&copy->gameObject());
  }
  return themes;
}

TEST_F(LevelThemeTest, TheShippedLevelsChangeThemeEveryFewLevels) {
  const std::vector<const LevelTheme*> themes = ShippedThemes(*engine);
  // Themes are told apart by address: two levels share a theme when both point to the same object.
  std::set<const LevelTheme*> distinct;
  int run = 0, longest = 0;
  for (size_t i = 0; i < themes.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(themes[i], nullptr);
    EXPECT_EQ(themes[i]->Fault(), "");
    EXPECT_FALSE(themes[i]->sideProps.empty());
    distinct.insert(themes[i]);
    // Length of the current streak of equal themes, restarting at 1 on a change. Themes A A A B B
    // give 1, 2, 3, 1, 2, so longest ends at 3. The i > 0 test keeps the first level from reading
    // before the start.
    run = i > 0 && themes[i] == themes[i - 1] ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  // Counted apart from the streak: two themes taking turns would keep every streak short and still
  // fail here.
  EXPECT_GE(distinct.size(), 4u);
  EXPECT_LE(longest, 4);
}

TEST_F(LevelThemeTest, ALevelIsDressedInItsTheme) {
  auto& assets = platform::AssetsOf(*engine);
  const auto& level =
      dynamic_cast<const platform::Template&>(assets.Load("levels/templates/Level_05"));
  CustomLevel* copy = platform::Instantiate(platform::TemplateRef<CustomLevel>(&level));
  ASSERT_NE(copy, nullptr);
  const LevelTheme* theme = copy->theme;
  ASSERT_NE(theme, nullptr);
  platform::Transform& root = copy->transform();
  // Both kerbs are expected to wear the theme's single kerb material.
  const struct {
    const char* part;
    const platform::Material* material;
  } parts[] = {{"Road", theme->road},
               {"Ground", theme->ground},
               {"KerbLeft", theme->kerb},
               {"KerbRight", theme->kerb}};
  for (const auto& p : parts) {
    platform::Transform* t = root.Find(p.part);
    ASSERT_NE(t, nullptr) << p.part;
    // Compares addresses, so a renderer holding an equal-looking copy of the material would fail.
    EXPECT_EQ(t->gameObject().GetComponent<platform::MeshRenderer>()->GetSharedMaterial(0),
              p.material)
        << p.part;
  }
  // Fog belongs to the engine's render settings, not to the level object. It is read before any
  // frame has run, so creating the level must already have set it.
  EXPECT_EQ(engine->renderSettings().fogColor, theme->fog);

  // The props come with the level's first frame, beside the road along its whole length.
  EXPECT_EQ(root.Find("Scenery"), nullptr);
  engine->Step(0.02f);
  platform::Transform* scenery = root.Find("Scenery");
  ASSERT_NE(scenery, nullptr);
  platform::Transform* road = root.Find("Road");
  // Reads the scale as the full size of a mesh centred on its position: scale 14 means edges at -7
  // and 7. The start and end along z are worked out the same way.
  const float roadHalfWidth = road->localScale().x * 0.5f;
  const float start = road->localPosition().z - road->localScale().z * 0.5f;
  const float end = road->localPosition().z + road->localScale().z * 0.5f;
  // Also keeps the checks below from passing on nothing, since with no props the loop is skipped
  // and 0 equals 0.
  ASSERT_GE(scenery->childCount(), 10);
  int left = 0, right = 0;
  for (int i = 0; i < scenery->childCount(); ++i) {
    // This position is relative to Scenery while the road's is relative to the level root, so the
    // comparison needs Scenery to sit at the root without offset or scale.
    const glm::vec3 at = scenery->GetChild(i)->localPosition();
    EXPECT_GT(std::abs(at.x), roadHalfWidth + 1) << "a prop on the road at x " << at.x;
    EXPECT_GE(at.z, start);
    EXPECT_LE(at.z, end);
    (at.x < 0 ? left : right) += 1;
  }
  EXPECT_EQ(left, right);
}

// Content errors: the level's file and the theme field are named, with what was expected.
TEST_F(LevelThemeTest, ThemesThatCannotDressALevelAreRefusedAtLoad) {
  const std::filesystem::path root = test_support::ScratchFolder("themes");
  // The temporary stream closes at the end of its statement, so each file is complete on disk
  // before the asset database reads it.
  auto write = [&](const std::string& pPath, const std::string& pText) {
    std::filesystem::create_directories((root / pPath).parent_path());
    std::ofstream(root / pPath) << pText;
  };
  write("materials/Road.json", R"({"type": "platform.Material", "fields": {"shader": "Lit"}})");
  write("templates/Tree.json", R"({"name": "Tree"})");
  // A fragment without its closing braces, which each theme below completes. Road and ground are
  // valid in all four, leaving one fault per theme.
  const std::string materials =
      R"("road": {"asset": "materials/Road"}, "ground": {"asset": "materials/Road"})";
  write("themes/NoKerb.json", R"({"type": "LevelTheme", "fields": {)" + materials + "}}");
  write("themes/MissingMaterial.json", R"({"type": "LevelTheme", "fields": {)" + materials +
                                           R"(, "kerb": {"asset": "materials/NoSuchKerb"}}})");
  write("themes/MissingProp.json", R"({"type": "LevelTheme", "fields": {)" + materials +
                                       R"(, "kerb": {"asset": "materials/Road"},
               "sideProps": [{"template": "templates/NoSuchTree"}]}})");
  // The tree template does exist, so the spacing of 0 is the only thing to refuse.
  write("themes/Crowded.json", R"({"type": "LevelTheme", "fields": {)" + materials +
                                   R"(, "kerb": {"asset": "materials/Road"}, "propSpacing": 0,
               "sideProps": [{"template": "templates/Tree"}]}})");
  platform::AssetDatabase assets(root);
  const struct {
    const char* theme;
    const char* expected;  // in the message
  } cases[] = {{"NoKerb", "field 'kerb' names no material"},
               {"MissingMaterial", "NoSuchKerb"},
               {"MissingProp", "NoSuchTree"},
               {"Crowded", "field 'propSpacing' must be 2 or more"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    const std::string level = R"({"name": "Level_09", "components": [{"type": "CustomLevel",
        "fields": {"theme": {"asset": "themes/)" +
                              std::string(c.theme) + R"("}}}]})";
    try {
      // The level is parsed from memory and never written to the scratch folder; the path passed
      // along is what the message must quote. The theme it names is looked up through the scratch
      // database.
      platform::Template::FromJson(platform::ParseJson(level, "levels/Level_09.json"),
                                   "levels/Level_09.json", assets);
      // Reached only if loading did not throw. It records a failure without stopping, so the
      // remaining themes are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const platform::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("levels/Level_09.json"), std::string::npos) << message;
      EXPECT_NE(message.find("theme"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
  std::filesystem::remove_all(root);
}

// A level itself naming a material or a prop that is not there: refused when it loads, with the
// level's file, the place of the reference in it and the missing file.
TEST_F(LevelThemeTest, ALevelNamingAMissingMaterialOrPropIsRefusedAtLoad) {
  // The first child has a bad reference inside a component's materials list; the second is itself
  // a reference to a missing template, so the place to report is the children list.
  const struct {
    const char* child;
    const char* place;    // in the message
    const char* missing;  // in the message
  } cases[] = {
      {R"({"name": "Road", "components": [{"type": "platform.MeshRenderer", "fields": {
           "mesh": "Cube", "materials": [{"asset": "materials/levels/NoSuchRoad"}]}}]})",
       "materials", "materials/levels/NoSuchRoad"},
      {R"({"template": "templates/scenery/NoSuchPine", "name": "Pine"})", "children",
       "templates/scenery/NoSuchPine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    // CustomLevel sets no fields here, so no theme is named and the refusal has to come from the
    // child.
    const std::string level = R"({"name": "Level_09", "components": [{"type": "CustomLevel"}],
        "children": [)" + std::string(c.child) + "]}";
    try {
      // Resolved against the engine's own assets, so the NoSuch names must stay absent from the
      // shipped content.
      platform::Template::FromJson(platform::ParseJson(level, "levels/Level_09.json"),
                                   "levels/Level_09.json", platform::AssetsOf(*engine));
      ADD_FAILURE() << "accepted";
    } catch (const platform::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("levels/Level_09.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.place), std::string::npos) << message;
      EXPECT_NE(message.find(c.missing), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace game_test
