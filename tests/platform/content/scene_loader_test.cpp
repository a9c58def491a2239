// Content scenes: the build list, loading by name and by index, references across a scene's roots,
// and refused scenes that leave the loaded scenes exactly as they were.
#include "platform/content/scene_loader.h"

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace content_test {
namespace {

using platform::LoadSceneMode;
using platform::Scene;
using platform::SceneObject;

// Registers the fixture's scenes before each test, so the tests can load through the scene manager
// as a game would. The base SetUp runs first, and the count of 2 is the length of the build list.
class SceneLoaderTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    EXPECT_EQ(platform::RegisterContentScenes(engine_), 2);
  }
  platform::SceneManager& scenes() { return engine_.scenes(); }
};

// An index is the position in the build list, counted from 0, so loading 1 must give the same
// scene that the list names "Second".
TEST_F(SceneLoaderTest, BuildListGivesTheIndexes) {
  EXPECT_EQ(scenes().sceneCountInBuildSettings(), 2);
  EXPECT_EQ(scenes().SceneNameByBuildIndex(0), "Main");
  EXPECT_EQ(scenes().SceneNameByBuildIndex(1), "Second");
  Scene* second = scenes().LoadScene(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name(), "Second");
  EXPECT_EQ(second->buildIndex(), 1);
  ASSERT_EQ(second->rootCount(), 1);
  EXPECT_EQ(second->GetRootGameObjects()[0]->GetComponent<Gate>()->value, 3);
}

TEST_F(SceneLoaderTest, ReferencesAcrossRootsResolveBeforeCallbacks) {
  Scene* main = scenes().LoadScene("Main");
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->rootCount(), 2);
  SceneObject* manager = main->GetRootGameObjects()[0];
  // "Spot" sits below the second root while the Leader sits on the first, so its reference can
  // resolve only if both roots exist before fields are written.
  SceneObject* spot = &main->GetRootGameObjects()[1]->transform().Find("Spot")->gameObject();
  auto* leader = manager->GetComponent<Leader>();
  EXPECT_EQ(leader->target.get(), spot);
  EXPECT_EQ(leader->targetMover.get(), spot->GetComponent<Mover>())
      << "a component reference without a type name takes the field's type";
  ASSERT_FALSE(Journal().empty());
  // The first entry comes from the Leader's creation callback and already names both targets. Had
  // the callback run before the references were set, the later pointer checks could still pass,
  // but this line would not.
  EXPECT_EQ(Journal().front(), "Manager.Leader target=Spot mover=Spot");
}

TEST_F(SceneLoaderTest, RefusedSceneLeavesTheLoadedScenesAsTheyWere) {
  Scene* main = scenes().LoadScene("Main");
  ASSERT_NE(main, nullptr);
  // Loaded additively so that two scenes are present and "Main" stays the active one. The refused
  // load then has more than one scene it could disturb.
  ASSERT_NE(scenes().LoadScene("Second", LoadSceneMode::Additive), nullptr);
  const int sceneCount = scenes().sceneCount();
  const int objects = CountObjects();
  // The two loads above ran callbacks of their own, so the journal is emptied to leave only what
  // the refused load might add.
  Journal().clear();

  platform::LogCapture log;
  // Single mode replaces the loaded scenes when it succeeds. The new scene therefore has to be
  // built completely before the old ones are given up. The failure comes back as null with one
  // logged message, not as an exception.
  EXPECT_EQ(scenes().LoadScene("Broken", LoadSceneMode::Single), nullptr);
  EXPECT_EQ(scenes().sceneCount(), sceneCount);
  EXPECT_EQ(scenes().GetActiveScene(), main);
  EXPECT_NE(scenes().GetSceneByName("Second"), nullptr);
  EXPECT_EQ(scenes().GetSceneByName("Broken"), nullptr);
  EXPECT_EQ(CountObjects(), objects) << "nothing of the refused scene is left";
  EXPECT_TRUE(Journal().empty()) << "no callbacks ran for the refused scene's objects";
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& message = log.lines()[0].message;
  for (const char* part :
       {"Broken.json:4:5: objects[1].components[0].fields.target",
        "no object at path \"Nowhere/Else\"", "object 'Referrer', field 'target'"})
    EXPECT_NE(message.find(part), std::string::npos) << part << " missing from: " << message;
}

TEST_F(SceneLoaderTest, MalformedAndUnknownScenes) {
  TempAssets assets;
  assets.Write("scenes/Bad", "{\"objects\": [\n  {\"name\": }\n]}");
  assets.Write("scenes/Shape", "{\"roots\": []}");
  // A second engine rooted in the temporary folder is needed because the fixture's engine already
  // has its build list. The folder has no list, yet "Bad" and "Shape" are still found by name and
  // fail on their content, whereas "Nowhere" has no file either.
  platform::Engine engine(platform::EngineConfig{{}, assets.root()});
  EXPECT_EQ(platform::RegisterContentScenes(engine), 0) << "no build list";
  const struct {
    const char* scene;
    const char* message;
  } cases[] = {
      {"Bad", "Bad.json:2:"},
      {"Shape", "Shape.json:1:2: roots: unknown member \"roots\""},
      {"Nowhere", "not in the build list"},
  };
  for (const auto& c : cases) {
    // A new capture for each row keeps the expected count at exactly one message.
    platform::LogCapture log;
    EXPECT_EQ(engine.scenes().LoadScene(c.scene), nullptr) << c.scene;
    ASSERT_EQ(log.lines().size(), 1u) << c.scene;
    EXPECT_NE(log.lines()[0].message.find(c.message), std::string::npos) << log.lines()[0].message;
  }
}

TEST_F(SceneLoaderTest, MalformedBuildListIsReported) {
  TempAssets assets;
  assets.Write("scenes/build", "{\"scenes\": [\"A\", 3]}");
  platform::Engine engine(platform::EngineConfig{{}, assets.root()});
  platform::LogCapture log;
  EXPECT_EQ(platform::RegisterContentScenes(engine), 0);
  EXPECT_EQ(engine.scenes().sceneCountInBuildSettings(), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  // In the list's text the bracket is column 12, "A" fills 13 to 15 and the 3 stands at 18. One
  // bad entry refuses the whole list, so the valid "A" before it is not registered either.
  EXPECT_NE(log.lines()[0].message.find("build.json:1:18: scenes[1]: expected a text"),
            std::string::npos)
      << log.lines()[0].message;
}

}  // namespace
}  // namespace content_test
