// The handler's run-wide manager and input switch, the listener base's subscriptions, and the
// example listener's panels, tap markers and swipe line, through the frame loop.
#include <string>

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"
#include "toolkit/touch_input/example/input_example.h"
#include "touch_fixture.h"

namespace touch_test {
namespace {

using VantoraTools::TouchInput::InputExample;

class HandlerTest : public TouchTest {
 protected:
  int downCount = 0;
};

TEST_F(HandlerTest, ManagerAskedForBeforeAnyHandlerUsesTheDefaultsWithOneError) {
  platform::LogCapture log;
  settings.MaxSimultaneousTouch = 4;
  TouchManager& early = Manager();
  EXPECT_EQ(log.Count(platform::LogType::Error), 1);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "before any handler started"));
  EXPECT_EQ(early.currentFinger.size(), 1u);
  EXPECT_EQ(&Manager(), &early);
  // A handler that starts later reuses it, with the settings it was built from.
  MakeHandler();
  EXPECT_EQ(&Manager(), &early);
  EXPECT_EQ(early.settings().MaxSimultaneousTouch, 1);
  EXPECT_EQ(log.Count(platform::LogType::Error), 1);
}

TEST_F(HandlerTest, ManagerIsBuiltFromTheHandlersSettingsOncePerRun) {
  settings.MaxSimultaneousTouch = 3;
  MakeHandler();
  TouchManager& manager = Manager();
  EXPECT_EQ(manager.currentFinger.size(), 3u);
  EXPECT_EQ(manager.previousPos.size(), 3u);
  // The manager works on its own copy: the shared settings never change.
  manager.ActivateMoveTypes();
  EXPECT_TRUE(manager.settings().useMoveType);
  EXPECT_FALSE(settings.useMoveType);
  EXPECT_EQ(manager.MoveTypeTresholds, glm::vec2(540, 960));
  manager.DeactivateMoveTypes();
  EXPECT_FALSE(manager.settings().useMoveType);

  // A new engine run starts without a handler or a manager.
  TearDown();
  SetUp();
  EXPECT_EQ(TouchInputHandler::INSTANCE(), nullptr);
  EXPECT_EQ(TouchInputHandler::ExistingTouchManager(), nullptr);
  settings.MaxSimultaneousTouch = 2;
  MakeHandler();
  EXPECT_EQ(Manager().currentFinger.size(), 2u);
}

TEST_F(HandlerTest, AStartingHandlerDestroysTheObjectOfThePreviousOne) {
  TouchInputHandler& first = MakeHandler("First");
  TouchManager& manager = Manager();
  platform::Handle<platform::SceneObject> firstObject(&first.gameObject());
  TouchInputHandler& second = MakeHandler("Second");
  EXPECT_EQ(TouchInputHandler::INSTANCE(), &second);
  Frames(1);
  EXPECT_FALSE(firstObject);
  EXPECT_EQ(&Manager(), &manager);
  // Only the live handler drives the manager: one tap, one down.
  Manager().OnTouchDown.Add([this](const FingerTouch&) { ++downCount; });
  PixelScript("0.1 down 540 960\n0.16 up 540 960");
  Frames(10);
  EXPECT_EQ(downCount, 1);
}

TEST_F(HandlerTest, InputRunsOnlyWhileActiveAndDelayedActivationWaitsInGameTime) {
  TouchInputHandler& handler = MakeHandler("Handler", /*autoEnabled=*/false);
  EXPECT_FALSE(handler.IsInputActive());
  Manager().OnTouchDown.Add([this](const FingerTouch&) { ++downCount; });
  PixelScript(
      "0.1 down 540 960\n0.16 up 540 960\n0.6 down 540 960\n0.66 up 540 960\n"
      "1.2 down 540 960\n1.26 up 540 960\n2 down 540 960\n2.06 up 540 960");
  Frames(10);  // to 0.2 s: the first tap, with input off
  EXPECT_EQ(downCount, 0);
  handler.SetActiveWithDelay(true, 0.5f);
  Frames(10);  // to 0.4 s: still off
  EXPECT_FALSE(handler.IsInputActive());
  Frames(15);  // to 0.7 s: on since 0.7... the second tap at 0.6 came too early
  EXPECT_TRUE(handler.IsInputActive());
  EXPECT_EQ(downCount, 0);
  Frames(30);  // to 1.3 s: the third tap
  EXPECT_EQ(downCount, 1);
  // SetActive cancels a pending delayed change.
  handler.SetActiveWithDelay(false, 0.2f);
  handler.SetActive(true);
  Frames(50);  // to 2.3 s: the fourth tap
  EXPECT_TRUE(handler.IsInputActive());
  EXPECT_EQ(downCount, 2);
  handler.SetActive(false);
  handler.Initialise();
  EXPECT_TRUE(handler.IsInputActive());
}

TEST_F(HandlerTest, CursorModeLocksTheCursorOnlyWhenSwitchedOn) {
  using Mode = TouchInputHandler::CursorMode;
  TouchInputHandler::SetCursorMode(Mode::NAV3D);
  EXPECT_FALSE(engine->input().cursorLocked);
  TouchInputHandler::USE_CURSOR_MODE = true;
  TouchInputHandler::SetCursorMode(Mode::NAV3D);
  EXPECT_TRUE(engine->input().cursorLocked);
  TouchInputHandler::SetCursorMode(Mode::MENU);
  EXPECT_FALSE(engine->input().cursorLocked);
  TouchInputHandler::USE_CURSOR_MODE = false;
}

class InputExampleTest : public TouchTest {
 protected:
  InputExample& MakeExample() {
    platform::SceneObject* panels = engine->CreateObject("Panels");
    platform::SceneObject* object = engine->CreateObject("Example");
    object->SetActive(false);
    auto* example = object->AddComponent<InputExample>();
    example->inputPanel_prefab = platform::TemplateRef<platform::SceneObject>(
        platform::Assets().Find<platform::Template>("templates/touch_input/InputPanel"));
    example->tapdislay = platform::TemplateRef<platform::SceneObject>(
        platform::Assets().Find<platform::Template>("templates/touch_input/TapMarker"));
    example->container = panels;
    object->SetActive(true);
    container = panels;
    return *example;
  }
  std::vector<std::string> PanelTexts(int index) {
    std::vector<std::string> texts;
    platform::Transform* panel = container->transform().GetChild(index);
    for (int i = 0; i < 4; ++i)
      texts.push_back(panel->GetChild(i)->gameObject().GetComponent<platform::Text>()->text);
    return texts;
  }
  platform::SceneObject* container = nullptr;
};

TEST_F(InputExampleTest, ShowsAPanelPerFingerMarksTapsAndLogsSwipes) {
  settings.MaxSimultaneousTouch = 2;
  MakeHandler();
  InputExample& example = MakeExample();
  platform::LogCapture log;
  PixelScript(
      "0.1 down 100 100\n0.1 down 700 900 1\n0.2 move 130 140\n0.3 up 130 140\n"
      "0.5 up 700 900 1\n0.6 down 540 480\n0.7 move 540 1200\n0.8 up 540 1200\n"
      "1.0 down 200 200\n1.04 up 200 200");
  Frames(5);  // 0.1 s: both fingers down
  ASSERT_EQ(container->transform().childCount(), 2);
  EXPECT_EQ(PanelTexts(0), (std::vector<std::string>{"0", "False", "0.00", "0.00"}));
  EXPECT_EQ(PanelTexts(1), (std::vector<std::string>{"1", "False", "0.00", "0.00"}));
  Frames(5);  // 0.2 s: finger 0 moved 50 pixels, held for 0.1 s
  EXPECT_EQ(PanelTexts(0), (std::vector<std::string>{"0", "False", "50.00", "0.10"}));
  Frames(6);  // 0.32 s: finger 0 lifted, its panel goes at the end of the frame
  EXPECT_EQ(container->transform().childCount(), 1);
  EXPECT_EQ(example.panels.count(0), 0u);
  EXPECT_EQ(PanelTexts(0)[0], "1");
  Frames(10);  // 0.52 s: finger 1 lifted
  EXPECT_EQ(container->transform().childCount(), 0);
  EXPECT_TRUE(example.panels.empty());
  // Finger 0's release ended the swipe record that finger 1's press had restarted: the record is
  // shared, so that was a swipe from finger 1's press to finger 0.
  EXPECT_TRUE(
      log.Contains(platform::LogType::Log, "Swipe Detected! Direction : DOWN, Angle : 216.869"));
  Frames(15);  // 0.82 s: a 720-pixel swipe up
  EXPECT_TRUE(log.Contains(platform::LogType::Log,
                           "Swipe Detected! Direction : UP, Angle : 0, Length : 720"));
  Frames(11);  // 1.04 s: a tap; its marker appears under the example where the finger was
  ASSERT_EQ(example.transform().childCount(), 1);
  EXPECT_EQ(glm::vec2(example.transform().GetChild(0)->position()), glm::vec2(200, 200));
  Frames(6);  // 0.1 s later it is gone
  EXPECT_EQ(example.transform().childCount(), 0);
}

TEST_F(InputExampleTest, ADisabledListenerNoLongerHears) {
  MakeHandler();
  InputExample& example = MakeExample();
  example.SetEnabled(false);
  PixelScript("0.1 down 100 100\n0.3 up 100 100");
  Frames(8);
  EXPECT_EQ(container->transform().childCount(), 0);
  example.SetEnabled(true);
  PixelScript("0.4 down 100 100\n0.6 up 100 100");
  Frames(15);  // to 0.46 s
  EXPECT_EQ(container->transform().childCount(), 1);
  // Destroyed, it leaves the manager's events.
  engine->DestroyImmediate(&example.gameObject());
  EXPECT_EQ(Manager().OnTouchDown.size(), 0u);
  EXPECT_EQ(Manager().onSwipe.size(), 0u);
}

}  // namespace
}  // namespace touch_test
