// Damaged copies of the shipped content: every refusal names the file, the line and column and
// the field, quotes at most a short excerpt of what it found, and content the game could not
// finish (a crowd that cannot walk or has no leader, a level data without its level) is refused
// when it loads, not found out by a level that never ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/scene_loader.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"
#include "support/reliability_figure.h"
#include "support/scratch_folder.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

// A scratch copy of the shipped assets folder; each case rewrites one file of it.
class ContentErrorsTest : public ::testing::Test {
 protected:
  ContentErrorsTest() : root_(test_support::ScratchFolder("content_errors")) {
    fs::copy(fs::path(THRONG_SOURCE_DIR) / "assets", root_, fs::copy_options::recursive);
    engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{root_ / "data", root_});
  }
  ~ContentErrorsTest() override {
    engine_.reset();
    fs::remove_all(root_);
  }

  std::string Read(const std::string& assetPath) const {
    std::ifstream in(root_ / (assetPath + ".json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& assetPath, const std::string& text) const {
    std::ofstream(root_ / (assetPath + ".json"), std::ios::binary | std::ios::trunc) << text;
  }

  // Loads `assetPath` (and what it names) through a fresh database over the copy; a template that
  // passes the check is also built, so the checks made on a built copy run too. Returns the
  // refusal, or "" when everything was accepted.
  std::string Refusal(const std::string& assetPath) {
    platform::AssetDatabase db(root_);
    try {
      platform::Asset& asset = db.Load(assetPath);
      if (auto* t = dynamic_cast<platform::Template*>(&asset)) {
        platform::LogCapture log;
        if (!platform::Instantiate(*t))
          return log.lines().empty() ? "(refused without a message)" : log.lines()[0].message;
      }
    } catch (const platform::ContentError& e) {
      return e.what();
    }
    return "";
  }

  fs::path root_;
  std::unique_ptr<platform::Engine> engine_;
};

// Every "<file>.json" a message names is followed by ":<line>:<column>: " (files that could not
// be opened at all have no place inside them).
void ExpectPlaced(const std::string& message, const std::string& label) {
  static const std::regex unplaced(R"(\.json(?!:\d+:\d+(: |$| \()))");
  static const std::regex unopenable(R"(\.json: cannot (open|read) file)");
  if (std::regex_search(message, unopenable)) return;
  EXPECT_FALSE(std::regex_search(message, unplaced)) << label << ": " << message;
}

// Each leaf value of `json` in document order, with a way to replace it.
void ForEachLeaf(platform::Json& json, const std::function<void(platform::Json&)>& visit) {
  if (json.is_structured()) {
    for (auto& child : json) ForEachLeaf(child, visit);
  } else {
    visit(json);
  }
}

// The files mutated: the crowd, a gate, a block row, a level and its data, a theme.
const char* const kMutated[] = {
    "templates/crowd/Crowd",
    "levels/templates/Level_01",
    "levels/Level_01",
    "themes/Meadow",
};

TEST_F(ContentErrorsTest, EveryRefusalOfADamagedShippedFileNamesItsLineAndColumn) {
  int tried = 0;
  int refused = 0;
  for (const char* path : kMutated) {
    const std::string original = Read(path);
    ASSERT_EQ(Refusal(path), "") << path << " is refused as shipped";
    platform::Json json = platform::ParseJson(original, path);
    // One case per leaf: a number, text or truth value of the wrong kind in its place, written
    // out indented so that lines and columns mean something.
    std::vector<platform::Json*> leaves;
    ForEachLeaf(json, [&](platform::Json& leaf) { leaves.push_back(&leaf); });
    for (size_t i = 0; i < leaves.size(); ++i) {
      const platform::Json kept = *leaves[i];
      *leaves[i] = kept.is_string() ? platform::Json(12345) : platform::Json("wrong kind");
      Write(path, json.dump(2));
      const std::string message = Refusal(path);
      *leaves[i] = kept;
      ++tried;
      if (message.empty()) continue;
      ++refused;
      ExpectPlaced(message, std::string(path) + " leaf " + std::to_string(i));
    }
    Write(path, original);
  }
  // Most of the leaves are typed fields; a text in place of a name is still a name.
  EXPECT_GT(refused, tried / 2) << refused << " of " << tried;
  test_support::ReportFigure("content errors: " + std::to_string(refused) + " of " +
                             std::to_string(tried) +
                             " damaged shipped files refused, each naming its line and column");
}

TEST_F(ContentErrorsTest, ALongTextIsQuotedAsAShortExcerpt) {
  const std::string huge(1 << 20, 'x');
  const struct {
    const char* path;
    std::string from;
    std::string to;
  } cases[] = {
      {"templates/crowd/Crowd", R"("PlayerController")", '"' + huge + '"'},
      {"templates/crowd/Crowd", R"("verticalSpeed")", '"' + huge + '"'},
      {"templates/crowd/Crowd", "8.0", '"' + huge + '"'},
      {"levels/Level_01", R"("levels/templates/Level_01")", '"' + huge + '"'},
      {"levels/Level_01", R"("m_levelRef")", '"' + huge + '"'},
  };
  for (const auto& c : cases) {
    const std::string original = Read(c.path);
    std::string text = original;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    Write(c.path, text);
    const std::string message = Refusal(c.path);
    Write(c.path, original);
    ASSERT_FALSE(message.empty()) << c.from << ": accepted";
    EXPECT_LT(message.size(), 1000u) << c.from << ": " << message.substr(0, 300);
    EXPECT_NE(message.find("xxx..."), std::string::npos) << message.substr(0, 300);
    ExpectPlaced(message, c.from);
  }
}

// What the game needs of its content to finish a level is refused at load, naming the place.
TEST_F(ContentErrorsTest, ContentThatCouldNeverFinishALevelIsRefusedAtLoad) {
  const struct {
    const char* name;
    const char* path;
    std::string from;
    std::string to;
    std::vector<std::string> refusal;
  } cases[] = {
      {"no forward speed",
       "templates/crowd/Crowd",
       R"("verticalSpeed": 8.0,)",
       "",
       {"Crowd.json:4:34: (root).components[0].fields", "missing field \"verticalSpeed\"",
        "the level never ends"}},
      {"a forward speed of 0",
       "templates/crowd/Crowd",
       R"("verticalSpeed": 8.0)",
       R"("verticalSpeed": 0)",
       {"Crowd.json:5:7: (root).components[0].fields.verticalSpeed", "must be above 0"}},
      {"walking backwards",
       "templates/crowd/Crowd",
       R"("verticalSpeed": 8.0)",
       R"("verticalSpeed": -8)",
       {"fields.verticalSpeed", "must be above 0"}},
      {"no steering",
       "templates/crowd/Crowd",
       R"("horizontalSpeed": 15.0,)",
       "",
       {"Crowd.json:4:34:", "missing field \"horizontalSpeed\""}},
      {"no follower template",
       "templates/crowd/Crowd",
       R"("playerCharacterPrefab": {"template": "templates/characters/PlayerCharacter"})",
       R"("playerCharacterPrefab": null)",
       {"Crowd.json:15:7: (root).components[0].fields.playerCharacterPrefab",
        "null for field \"playerCharacterPrefab\""}},
      {"no crowd controller",
       "templates/crowd/Crowd",
       R"({"type": "PlayerController", "fields": {)",
       R"({"type": "platform.Canvas", "fields": {)",
       {"Crowd.json:", "unknown field"}},
      {"no leader",
       "templates/crowd/Crowd",
       R"({"template": "templates/characters/Leader", "name": "Leader"},)",
       "",
       {"Crowd.json:4:5: (root).components[0]", "the crowd has no leader"}},
      {"a level data without its level",
       "levels/Level_01",
       R"(, "m_levelRef": {"template": "levels/templates/Level_01"})",
       "",
       {"Level_01.json:3:3: fields", "missing field \"m_levelRef\""}},
      {"a level without its end",
       "levels/templates/Level_01",
       R"({"template": "templates/level/LevelEnd", "name": "LevelEnd", "position": [0, 0, 150]})",
       R"({"name": "NoEnd"})",
       {"Level_01.json:3:", "has no LevelEnd"}},
      {"a level ending behind its start",
       "levels/templates/Level_01",
       R"("name": "LevelEnd", "position": [0, 0, 150])",
       R"("name": "LevelEnd", "position": [0, 0, -5])",
       {"Level_01.json:3:", "at or behind the crowd's start"}},
  };
  for (const auto& c : cases) {
    const std::string original = Read(c.path);
    std::string text = original;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    text.replace(at, c.from.size(), c.to);
    Write(c.path, text);
    const std::string message = Refusal(c.path);
    Write(c.path, original);
    for (const std::string& part : c.refusal)
      EXPECT_NE(message.find(part), std::string::npos)
          << c.name << ": \"" << part << "\" missing from: " << message;
    ExpectPlaced(message, c.name);
  }
}

// A main scene without its crowd is refused as it loads.
TEST_F(ContentErrorsTest, AMainSceneWithoutACrowdIsRefused) {
  const std::string original = Read("scenes/Main");
  std::string text = original;
  const std::string crowd = R"({"template": "templates/crowd/Crowd", "name": "Crowd"},)";
  const size_t at = text.find(crowd);
  ASSERT_NE(at, std::string::npos);
  text.erase(at, crowd.size());
  Write("scenes/Main", text);
  platform::LogCapture log;
  platform::RegisterContentScenes(*engine_);
  EXPECT_EQ(engine_->scenes().LoadScene("Main"), nullptr);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines()[0].message.find("the scene has no crowd"), std::string::npos)
      << log.lines()[0].message;
  ExpectPlaced(log.lines()[0].message, "Main without a crowd");
}

}  // namespace
}  // namespace game_test
