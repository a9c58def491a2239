// The inspector as testers use it, on the shipped content: the InspectorExample scene opens its
// panel by a held corner and edits the cube; in the game, the "Debug" scene brings the panel and
// a tester grows the crowd from it while playing.
#include <gtest/gtest.h>

#include <memory>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/display/screen.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/slider.h"
#include "support/scratch_folder.h"
#include "toolkit/inspector/example/inspector_example.h"
#include "toolkit/inspector/field_agents.h"
#include "toolkit/inspector/method_agent.h"
#include "toolkit/inspector/minion.h"
#include "toolkit/inspector/scrutor_gui.h"

namespace {

using namespace VantoraTools::Scrutor;

// Each test gets its own engine, run in-process on the source tree's assets with a scratch data
// folder, and works the inspector as a tester would. Pointer events are queued and take effect as
// frames are stepped. Agents then picks one behaviour's controls out of the open panel, and the
// tests operate those and check the result on the game object itself. A scene that brings the
// panel must be loaded first.
class InspectorInGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test_support::ScratchFolder("data");
    platform::EngineConfig config;
    config.dataDir = data_;
    config.assetsDir = std::filesystem::path(THRONG_SOURCE_DIR) / "assets";
    engine = std::make_unique<platform::Engine>(config);
    platform::RegisterContentScenes(*engine);
    platform::RunStartupSteps(*engine);
    auto source = std::make_unique<platform::QueuedInputSource>();
    // Taken before the move: the engine owns the source afterwards, so this pointer is good only
    // until the engine is reset.
    input = source.get();
    engine->input().SetSource(std::move(source));
  }
  void TearDown() override {
    // The engine goes first, so its data folder is not deleted while it is still running.
    engine.reset();
    std::filesystem::remove_all(data_);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
  }
  // Holds the pointer on the top-left corner for `seconds`, then lifts it.
  void HoldCorner(float seconds) {
    // Screen y grows upwards, so the height less 10 is 10 pixels below the top edge.
    const glm::vec2 corner(10.0f, static_cast<float>(engine->screen().height) - 10.0f);
    input->Push(platform::PointerEventKind::Down, 0, corner);
    // Counted in whole frames: 0.5 s holds for 30 frames, 1.5 s for 90.
    Step(static_cast<int>(seconds * 60.0f));
    input->Push(platform::PointerEventKind::Up, 0, corner);
    Step(2);
  }
  // Finds the agents of type T by dynamic_cast, skipping empty sections. The panel's sections own
  // them, so the pointers must not outlive those sections.
  template <class T>
  std::vector<T*> Agents(platform::Behaviour& target) {
    std::vector<T*> found;
    for (auto& section : ScrutorGUI::current()->minions)
      if (section && section->record.behaviour.get() == &target)
        for (auto& a : section->agents)
          if (auto* typed = dynamic_cast<T*>(a.get())) found.push_back(typed);
    return found;
  }

  std::unique_ptr<platform::Engine> engine;
  platform::QueuedInputSource* input = nullptr;

 private:
  std::filesystem::path data_;
};

TEST_F(InspectorInGameTest, TheExampleOpensByAHeldCornerAndEditsTheCube) {
  ASSERT_NE(engine->scenes().LoadScene("InspectorExample"), nullptr);
  Step(3);
  ScrutorGUI* panel = ScrutorGUI::current();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->shown);
  HoldCorner(0.5f);
  EXPECT_FALSE(panel->shown) << "a short press is not the gesture";
  HoldCorner(1.5f);
  ASSERT_TRUE(panel->shown);

  auto* cube = engine->FindObjectsOfType<Example::InspectorExample>().at(0);
  std::vector<SliderAgent*> sliders = Agents<SliderAgent>(*cube);
  ASSERT_EQ(sliders.size(), 1u);
  sliders[0]->pointed = true;
  sliders[0]->slider->SetValue(0.5f);
  EXPECT_FLOAT_EQ(cube->speed, 180.0f);

  // A missing Jump agent would pass through this loop silently; the count of exactly one jump
  // after it catches that, and a double run too.
  for (MethodAgent* m : Agents<MethodAgent>(*cube)) {
    if (m->field != "Jump") continue;
    ASSERT_TRUE(m->Execute());
  }
  EXPECT_EQ(cube->jumps, 1);
  Step(2);
  // The jump was logged, and the log view shows it.
  bool shown = false;
  for (auto& line : panel->logs) shown |= line && line->text.find("jumps 1") != std::string::npos;
  EXPECT_TRUE(shown);

  HoldCorner(1.5f);
  EXPECT_FALSE(panel->shown);
}

TEST_F(InspectorInGameTest, ATesterGrowsTheCrowdFromThePanelWhilePlaying) {
  ASSERT_NE(engine->scenes().LoadScene("Main"), nullptr);
  // What a tester build adds on top of the main scene.
  ASSERT_NE(engine->scenes().LoadScene("Debug", platform::LoadSceneMode::Additive), nullptr);
  Step(5);
  GameManager::instance()->Play();
  Step(30);
  PlayerController* crowd = PlayerController::instance();
  ASSERT_NE(crowd, nullptr);
  // No frame is stepped between this count and the check after Execute, so gates or enemies cannot
  // change the difference. Opening the panel with HoldCorner(1.5f) would run 92 frames of play in
  // between.
  const int before = crowd->followerCount();
  ScrutorGUI* panel = ScrutorGUI::current();
  ASSERT_NE(panel, nullptr);
  panel->Show();
  MethodAgent* add = nullptr;
  for (MethodAgent* m : Agents<MethodAgent>(*crowd))
    if (m->field == "AddPlayerCharacter") add = m;
  ASSERT_NE(add, nullptr);
  auto* count = dynamic_cast<InputFieldAgent*>(add->parameterAgents.at(0).get());
  ASSERT_NE(count, nullptr);
  // This sets the text without raising the field's callback, so InputEdit is called by hand to
  // pass on the 12 before Execute.
  count->input->SetTextWithoutNotify("12");
  count->InputEdit();
  ASSERT_TRUE(add->Execute());
  EXPECT_EQ(crowd->followerCount(), before + 12);
  Step(10);
  EXPECT_EQ(GameManager::instance()->state, GameState::InGame);
}

}  // namespace
