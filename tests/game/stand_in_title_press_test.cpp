// The stand-in for the game input: the first press in the title state starts play; a later press
// does not start it again.
#include "game/stand_in_title_press.h"

#include <gtest/gtest.h>

#include "game_scene.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"

namespace game_test {
namespace {

class StandInTitlePressTest : public GameTest {
 protected:
  void Press(double at) {
    engine->input().SetSource(platform::ScriptedInputSource::Parse(
        std::to_string(at) + " down 0.5 0.5\n" + std::to_string(at + 0.1) + " up 0.5 0.5\n",
        "press"));
  }
};

TEST_F(StandInTitlePressTest, APressInTitleStartsPlayAndALaterPressDoesNot) {
  GameManager& game = BuildGame();
  engine->CreateObject("StandIn")->AddComponent<StandInTitlePress>();
  Press(0.1);
  Wait(0.2f);
  EXPECT_EQ(game.state, GameState::InGame);
  EXPECT_EQ(ProgressionCount(), 1);
  Press(0.5);  // the game clock is past 0.5 s at the next frame
  Wait(0.2f);
  EXPECT_EQ(ProgressionCount(), 1);
}

}  // namespace
}  // namespace game_test
