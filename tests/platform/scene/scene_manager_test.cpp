// Scenes: build list by name and index, single and additive loads, asynchronous progress polled per
// frame, unloading, the persistent scene, and refused scenes that leave everything as it was.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "recorder.h"

namespace platform {
namespace {

using testing::CallLog;
using testing::Recorder;

// Loads and unloads scenes built by registered functions and checks which are loaded, which is
// active and what callbacks their objects received. SetUp registers three scenes that build one
// recorded root object each, and a fourth that creates an object and then reports failure. The
// tests reach them by name or index through the engine's SceneManager; synchronous loads finish
// within the call, while asynchronous ones advance with Step and report through the returned
// operation.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    for (const char* name : {"Main", "Level", "Debug"}) {
      // Registration order sets the build index: Debug, added third, is 2, which a test below
      // loads by number.
      scenes().AddScene(name, [this, name](Scene& into, std::string&) {
        SceneObject* o = engine.CreateObject(std::string(name) + "Root", &into);
        o->AddComponent<Recorder>(&log, name);
        return true;
      });
    }
    scenes().AddScene("Broken", [this](Scene& into, std::string& error) {
      // The object already exists when the failure is reported, so a refused load has something to
      // remove, and its Recorder would log any stray callback.
      engine.CreateObject("half", &into)->AddComponent<Recorder>(&log, "half");
      error = "expected a list of objects";
      return false;
    });
  }
  void TearDown() override { Log::SetEcho(true); }
  SceneManager& scenes() { return engine.scenes(); }
  std::vector<std::string> Loaded() {
    std::vector<std::string> out;
    for (int i = 0; i < scenes().sceneCount(); ++i) out.push_back(scenes().GetSceneAt(i)->name());
    return out;
  }
  CallLog log;  // declared first: the engine's teardown still writes to it
  Engine engine;
};

TEST_F(SceneManagerTest, SingleReplacesAdditiveAdds) {
  ASSERT_NE(scenes().LoadScene("Main"), nullptr);
  SceneObject* keeper = scenes().GetSceneByName("Main")->GetRootGameObjects()[0];
  // keeper moves to the persistent scene while Main itself stays loaded; the later single load
  // therefore logs no callbacks for Main's root.
  engine.DontDestroyOnLoad(keeper);
  scenes().LoadScene(2, LoadSceneMode::Additive);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Main", "Debug"}));
  EXPECT_EQ(scenes().GetActiveScene()->name(), "Main");
  EXPECT_EQ(scenes().GetSceneByName("Debug")->buildIndex(), 2);
  log.clear();
  scenes().LoadScene("Level");
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Level"}));
  EXPECT_EQ(log, (CallLog{"Debug.OnDisable", "Debug.OnDestroy", "Level.Awake", "Level.OnEnable"}));
  EXPECT_EQ(keeper->scene(), &scenes().persistentScene()) << "persistent object survives";
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressOncePerFrame) {
  scenes().asyncLoadFrames = 3;
  auto op = scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
  std::vector<float> progress;
  while (!op->isDone) {
    engine.Step(0.02f);
    progress.push_back(op->progress);
  }
  // asyncLoadFrames = 3 spreads the load over three steps; progress is still at most 0.9 after the
  // second and reaches 1 in the step that sets isDone.
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_LT(progress[0], progress[1]);
  EXPECT_LE(progress[1], 0.9f);
  EXPECT_EQ(progress[2], 1.0f);
  EXPECT_FALSE(op->failed);
  EXPECT_NE(scenes().GetSceneByName("Level"), nullptr);
}

TEST_F(SceneManagerTest, RequestsRunInTheOrderMade) {
  scenes().LoadScene("Main");
  std::vector<std::string> order;
  auto load = scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
  auto unload = scenes().UnloadSceneAsync("Main");
  // The handlers can be attached after the calls because neither request completes before a Step.
  load->completed = [&](AsyncOperation&) { order.push_back("loaded Level"); };
  unload->completed = [&](AsyncOperation&) { order.push_back("unloaded Main"); };
  for (int i = 0; i < 6; ++i) engine.Step(0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"loaded Level", "unloaded Main"}));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Level"}));
  EXPECT_EQ(scenes().GetActiveScene()->name(), "Level");
}

TEST_F(SceneManagerTest, RefusedSceneChangesNothing) {
  scenes().LoadScene("Main");
  log.clear();
  LogCapture capture;
  EXPECT_EQ(scenes().LoadScene("Broken"), nullptr);
  EXPECT_EQ(scenes().LoadScene("Nowhere"), nullptr);
  EXPECT_EQ(scenes().LoadScene(17), nullptr);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Main"}));
  EXPECT_TRUE(log.empty()) << "no callback ran on the half-built objects";
  // One error for each of the three refused loads: the failing builder, the unknown name and the
  // index beyond the registered scenes.
  EXPECT_EQ(capture.Count(LogType::Error), 3);
  EXPECT_TRUE(capture.Contains(LogType::Error, "expected a list of objects"));
  auto op = scenes().LoadSceneAsync("Broken");
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Main"}));
}

}  // namespace
}  // namespace platform
