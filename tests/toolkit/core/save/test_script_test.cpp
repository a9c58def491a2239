// The example behaviour of the save layer: a first run starts from a new player's values, what it
// saves comes back in the next run, a deleted save starts over.
#include "toolkit/core/save/test_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/save/save_test_support.h"

namespace {

using platform::LogType;
using VantoraTools::Core::Save::TestScript;

class TestScriptTest : public save_test::SaveFolderTest {
 protected:
  // A new run of the program: a fresh engine and a fresh TestScript, created at once.
  TestScript& Run() {
    script = nullptr;
    engine.reset();  // the previous run ends first
    engine = std::make_unique<platform::Engine>();
    script = engine->CreateObject("Save")->AddComponent<TestScript>();
    return *script;
  }
  std::unique_ptr<platform::Engine> engine;
  TestScript* script = nullptr;
};

TEST_F(TestScriptTest, ProgressSurvivesARunAndDeletingStartsOver) {
  platform::LogCapture log;
  TestScript& first = Run();
  ASSERT_NE(first.data(), nullptr);
  EXPECT_EQ(first.data()->level, 1) << "a new player";
  EXPECT_TRUE(log.Contains(LogType::Warning, "[Save] Error, can not load from path " +
                                                 (folder / "ExampleSave.save").string()));
  first.RecordScore(12.5f);
  first.RecordScore(3.0f);  // not better
  first.NextLevel();
  first.Unlock("hat");
  first.Unlock("hat");
  ASSERT_TRUE(first.SaveData());

  TestScript& second = Run();
  EXPECT_EQ(second.data()->level, 2);
  EXPECT_FLOAT_EQ(second.data()->bestScore, 12.5f);
  EXPECT_EQ(second.data()->unlockedItems, std::vector<std::string>{"hat"});

  second.DeleteData();
  EXPECT_FALSE(std::filesystem::exists(folder / "ExampleSave.save"));
  EXPECT_FALSE(second.LoadData()) << "nothing to read";
  EXPECT_EQ(second.data()->level, 1) << "back to a new player's values";
}

// The calls are there for the inspector and for buttons authored in content.
TEST_F(TestScriptTest, CallsAreRegistered) {
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf<TestScript>();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->fullName, "VantoraTools.Core.Save.TestScript");
  EXPECT_NE(type->FindField("saveName"), nullptr);
  TestScript& script = Run();
  type->FindMethod("RecordScore")->Invoke(script, {platform::Json(7.0)});
  EXPECT_EQ(type->FindMethod("SaveData")->Invoke(script, {}), platform::Json(true));
  EXPECT_FLOAT_EQ(Run().data()->bestScore, 7.0f);
}

}  // namespace
