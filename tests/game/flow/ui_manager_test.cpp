// The heads-up display: the screens of each game state on the main scene, the level counter and
// the gauge, the continue controls (which reset through the black screen: the next level shows
// 0.25 s after the black), stored progress across a loss and a win, and the overlays' timings.
#include "game/flow/ui_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/main_scene.h"
#include "platform/ui/image.h"

namespace game_test {
namespace {

class MainDisplayTest : public MainSceneTest {
 protected:
  void SetUp() override { LoadMain(); }

  // Which of the four screens are shown, as "title ingame gameover complete" flags.
  std::string Screens() {
    std::string s;
    for (const char* name : {"Canvas/TitleScreen", "Canvas/InGameScreen", "Canvas/GameoverScreen",
                             "Canvas/LevelCompleteScreen"})
      s += Shown(name) ? "1" : "0";
    return s;
  }
  platform::Image& gauge() {
    return *Object("Canvas/InGameScreen/ProgressBar/Fill").GetComponent<platform::Image>();
  }
  platform::Image& black() { return *Object("Canvas/BlackScreen").GetComponent<platform::Image>(); }
  std::string counter() {
    return Object("Canvas/InGameScreen/LevelBadge/Number").GetComponent<platform::Text>()->text;
  }
  // The number at the gauge's end.
  std::string next() {
    return Object("Canvas/InGameScreen/ProgressBar/NextLevel").GetComponent<platform::Text>()->text;
  }
  int StoredLevel() { return engine->settings().GetInt("Level", -1); }

  // Taps a continue control when it is shown; the frames until the state is Title again.
  int Continue(const std::string& button) {
    EXPECT_LT(StepUntil([&] { return Shown(button); }), 600) << button << " never showed";
    Tap(0.5f, 0.3f);
    EXPECT_TRUE(ui().blackScreenShown()) << "the tap on " << button << " reset the game";
    return StepUntil([&] { return game().state == GameState::Title; });
  }
};

TEST_F(MainDisplayTest, TheScreensFollowTheState) {
  EXPECT_EQ(Screens(), "1100") << "title";
  EXPECT_EQ(counter(), "1");
  EXPECT_EQ(next(), "2");
  EXPECT_FALSE(Shown("Canvas/BlackScreen"));
  EXPECT_FALSE(Shown("Canvas/RedScreen"));
  StartPlay();
  EXPECT_EQ(Screens(), "0100") << "in game";
  game().Gameover();
  EXPECT_EQ(Screens(), "0010") << "game over";
  Continue("Canvas/GameoverScreen/RetryButton");
  EXPECT_EQ(Screens(), "1100") << "title again";

  StartPlay();
  WinLevel();
  EXPECT_EQ(Screens(), "0000") << "the level-complete screen waits";
  Step(static_cast<int>(1.4f * 60));
  EXPECT_EQ(Screens(), "0000");
  Step(12);
  EXPECT_EQ(Screens(), "0001") << "shown 1.5 s after the win";
}

TEST_F(MainDisplayTest, TheLevelCompleteScreenWaitsInRealTime) {
  StartPlay();
  WinLevel();
  engine->clock().timeScale = 0.25f;
  Step(95);
  EXPECT_TRUE(Shown("Canvas/LevelCompleteScreen")) << "1.5 s of real time, whatever the scale";
}

TEST_F(MainDisplayTest, AContinueFromLevelCompleteRevealsTheNextLevelAQuarterSecondAfterBlack) {
  StartPlay();
  WinLevel();
  EXPECT_EQ(StoredLevel(), 1) << "the win advanced the stored index";
  StepUntil([&] { return Shown("Canvas/LevelCompleteScreen/ContinueButton"); });
  Tap(0.5f, 0.3f);
  ASSERT_TRUE(Shown("Canvas/BlackScreen"));

  // Covered over 0.25 s; the state returns to Title (all screens switched) while fully black.
  const int toBlack = StepUntil([&] { return game().state == GameState::Title; });
  EXPECT_NEAR(toBlack * kFrame, 0.25f, 1.5f * kFrame);
  EXPECT_FLOAT_EQ(black().color.a, 1.0f);
  EXPECT_EQ(Screens(), "1100");
  EXPECT_EQ(ActiveLevelId(), SequenceId(1));
  EXPECT_EQ(counter(), "2");
  EXPECT_EQ(next(), "3");

  // Still black for 0.25 s, then uncovered over 0.25 s.
  const int held = StepUntil([&] { return black().color.a < 1.0f; });
  EXPECT_NEAR(held * kFrame, 0.25f, 1.5f * kFrame);
  const int uncovered = StepUntil([&] { return !Shown("Canvas/BlackScreen"); });
  EXPECT_NEAR(uncovered * kFrame, 0.25f, 1.5f * kFrame);
  EXPECT_FLOAT_EQ(black().color.a, 0.0f);
}

TEST_F(MainDisplayTest, LosingKeepsTheStoredIndexAndWinningAdvancesIt) {
  StartPlay();
  game().Gameover();
  Continue("Canvas/GameoverScreen/RetryButton");
  EXPECT_EQ(ActiveLevelId(), SequenceId(0)) << "the same level again";
  EXPECT_EQ(StoredLevel(), -1) << "a loss stores nothing";
  EXPECT_EQ(counter(), "1");

  StartPlay();
  WinLevel();
  Continue("Canvas/LevelCompleteScreen/ContinueButton");
  EXPECT_EQ(ActiveLevelId(), SequenceId(1));
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_EQ(counter(), "2");

  // Kept across a restart of the program.
  LoadMain();
  EXPECT_EQ(ActiveLevelId(), SequenceId(1));
  EXPECT_EQ(counter(), "2");
}

TEST_F(MainDisplayTest, TheGaugeFollowsTheCrowdAndIsEmptyAfterReset) {
  EXPECT_EQ(gauge().fillAmount(), 0.0f) << "empty at creation";
  EXPECT_EQ(gauge().type, platform::Image::Type::Filled);
  StartPlay();
  Step(120);
  const float endZ = game().loadedLevel()->levelEnd->transform().position().z;
  EXPECT_NEAR(gauge().fillAmount(), crowd().transform().position().z / endZ, 1e-5f);
  EXPECT_GT(gauge().fillAmount(), 0.0f);
  game().Gameover();
  Continue("Canvas/GameoverScreen/RetryButton");
  EXPECT_EQ(gauge().fillAmount(), 0.0f);
  EXPECT_EQ(ui().fillAmount(), 0.0f);
}

TEST_F(MainDisplayTest, PressesDuringTheFadeDoNotResetTwice) {
  StartPlay();
  game().Gameover();
  StepUntil([&] { return Shown("Canvas/GameoverScreen/RetryButton"); });
  int resets = 0;
  game().onReset.Add([&resets] { ++resets; });
  Tap(0.5f, 0.3f);
  Tap(0.5f, 0.3f);  // lands on the black screen, which covers the button
  StepUntil([&] { return !Shown("Canvas/BlackScreen"); });
  EXPECT_EQ(resets, 1);
}

// The display alone, built in code with no authored screens: it keeps what it would show.
class DisplayTest : public GameTest {
 protected:
  DisplayTest() {
    ui = engine->CreateObject("UI")->AddComponent<UIManager>();
    Step();
  }
  UIManager* ui = nullptr;
};

TEST_F(DisplayTest, TheGaugeIsClampedToZeroToOne) {
  const struct {
    float in, shown;
  } cases[] = {{-0.5f, 0.0f},
               {0.0f, 0.0f},
               {0.25f, 0.25f},
               {1.0f, 1.0f},
               {3.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& c : cases) {
    ui->UpdateProgressionJauge(c.in);
    EXPECT_EQ(ui->fillAmount(), c.shown) << c.in;
  }
}

TEST_F(DisplayTest, AFadeAskedForWhileCoveringJoinsIt) {
  std::vector<std::string> calls;
  ui->FadeBlackScreen([&] { calls.push_back("first"); });
  Step(6);
  const float opacity = ui->blackScreenOpacity();
  ui->FadeBlackScreen(
      [&] { calls.push_back("second opacity=" + std::to_string(ui->blackScreenOpacity())); });
  EXPECT_EQ(ui->blackScreenOpacity(), opacity) << "not flashed back to clear";
  Step(12);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second opacity=1.000000"}));
  Step(40);
  EXPECT_FALSE(ui->blackScreenShown());
  EXPECT_EQ(calls.size(), 2u) << "each callback once";
}

TEST_F(DisplayTest, AFadeAskedForWhileUncoveringStartsOver) {
  int calls = 0;
  ui->FadeBlackScreen([&] { ++calls; });
  Step(25);  // black, then the pause
  ASSERT_EQ(calls, 1);
  ui->FadeBlackScreen([&] { ++calls; });
  EXPECT_EQ(ui->blackScreenOpacity(), 0.0f);
  Step(16);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ui->blackScreenOpacity(), 1.0f);
  Step(40);
  EXPECT_FALSE(ui->blackScreenShown());
  EXPECT_EQ(ui->blackScreenOpacity(), 0.0f);
}

TEST_F(DisplayTest, TheRedFlashRisesToHalfAndFallsBackInFourTenths) {
  ui->FlashRedScreen();
  EXPECT_TRUE(ui->redScreenShown());
  EXPECT_EQ(ui->redScreenOpacity(), 0.0f);
  Step(12);
  EXPECT_NEAR(ui->redScreenOpacity(), 0.5f, 1e-5f) << "the top after 0.2 s";
  Step(6);
  EXPECT_NEAR(ui->redScreenOpacity(), 0.25f, 1e-3f) << "on its way down";
  Step(7);
  EXPECT_FALSE(ui->redScreenShown());
  EXPECT_EQ(ui->redScreenOpacity(), 0.0f);
}

TEST_F(DisplayTest, ALevelCompleteScreenDueAfterAResetStaysHidden) {
  platform::SceneObject* screen = engine->CreateObject("LevelCompleteScreen");
  screen->SetActive(false);
  ui->levelCompleteScreen = screen;
  ui->LevelComplete();
  Step(30);
  ui->Title();  // a reset came first (a tester's level jump)
  Step(90);
  EXPECT_FALSE(screen->activeSelf()) << "the screen of the level that was left";
}

}  // namespace
}  // namespace game_test
