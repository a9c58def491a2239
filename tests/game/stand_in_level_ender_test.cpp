// The stand-ins for the game input and the crowd controller: the first press in the title state
// starts play, play ends after the set time as won or lost, and the continue comes later.
#include "game/stand_in_level_ender.h"

#include <gtest/gtest.h>

#include "game/stand_in_title_press.h"
#include "game_scene.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"

namespace game_test {
namespace {

class StandInTest : public GameTest {
 protected:
  StandInLevelEnder& AddStandIns(bool lose) {
    platform::SceneObject* object = engine->CreateObject("StandIns");
    object->AddComponent<StandInTitlePress>();
    auto* ender = object->AddComponent<StandInLevelEnder>();
    ender->secondsToEnd = 1.0f;
    ender->secondsToContinue = 0.5f;
    ender->loseLevels = lose;
    return *ender;
  }
  void Press(double at) {
    engine->input().SetSource(platform::ScriptedInputSource::Parse(
        std::to_string(at) + " down 0.5 0.5\n" + std::to_string(at + 0.1) + " up 0.5 0.5\n",
        "press"));
  }
};

TEST_F(StandInTest, APressInTitleStartsPlayAndALaterPressDoesNot) {
  GameManager& game = BuildGame();
  AddStandIns(false).secondsToEnd = 100.0f;
  Press(0.1);
  Wait(0.2f);
  EXPECT_EQ(game.state, GameState::InGame);
  EXPECT_EQ(ProgressionCount(), 1);
  Press(0.5);  // the game clock is past 0.5 s at the next frame
  Wait(0.2f);
  EXPECT_EQ(ProgressionCount(), 1);
}

TEST_F(StandInTest, ALostLevelIsReplayedAfterTheContinue) {
  GameManager& game = BuildGame();
  AddStandIns(true);
  Press(0.1);
  Wait(1.2f);
  EXPECT_EQ(game.state, GameState::Gameover);
  EXPECT_FALSE(engine->settings().HasKey("Level"));
  Wait(0.8f);  // continue at 0.5 s, then the fade
  EXPECT_EQ(game.state, GameState::Title);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(0));
  EXPECT_EQ(levels().LoadedLevelDataCount(), 2);
}

TEST_F(StandInTest, AWonLevelMovesOnOnce) {
  GameManager& game = BuildGame();
  AddStandIns(false);
  Press(0.1);
  Wait(1.2f);
  EXPECT_EQ(game.state, GameState::LevelComplete);
  EXPECT_EQ(engine->settings().GetInt("Level", -1), 1);
  Wait(3.0f);
  EXPECT_EQ(game.state, GameState::Title);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(1));
  EXPECT_EQ(levels().LoadedLevelDataCount(), 2) << "one continue, one reset";
}

}  // namespace
}  // namespace game_test
