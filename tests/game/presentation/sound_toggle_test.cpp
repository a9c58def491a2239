// The in-game sound switch: a tap mutes every sound of the main scene and stores the choice, the
// next run starts muted, and a second tap brings the sound back.
#include "game/presentation/sound_toggle.h"

#include <gtest/gtest.h>

#include "game/main_scene.h"
#include "platform/services/audio_output.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/text.h"

namespace game_test {
namespace {

class SoundToggleTest : public MainSceneTest {
 protected:
  platform::NullAudioOutput& output() {
    return dynamic_cast<platform::NullAudioOutput&>(engine->audio());
  }
  // The voice of the music loop, started by the first press.
  platform::VoiceId Music() {
    for (const auto& r : output().requests())
      if (r.action == platform::NullAudioOutput::Action::Play &&
          r.settings.clip == "sounds/music_1")
        return r.voice;
    return 0;
  }
  std::string Label() {
    return Object("Canvas/InGameScreen/SoundButton/Label").GetComponent<platform::Text>()->text;
  }
  // The button sits in the upper right corner of the in-game screen.
  void TapSound() { Tap(0.877f, 0.965f); }
};

TEST_F(SoundToggleTest, ATapMutesEverySoundAndTheChoiceIsKept) {
  LoadMain();
  StartPlay();
  const platform::VoiceId music = Music();
  ASSERT_NE(music, 0u);
  EXPECT_EQ(Label(), "SOUND ON");
  TapSound();
  EXPECT_TRUE(output().Voice(music)->mute);
  EXPECT_EQ(Label(), "SOUND OFF");
  EXPECT_EQ(engine->settings().GetInt(SoundToggle::SOUND_MUTED), 1);
  EXPECT_EQ(game().state, GameState::InGame) << "the tap changes nothing else";

  LoadMain();  // the next run
  StartPlay();
  ASSERT_NE(Music(), 0u);
  EXPECT_TRUE(output().Voice(Music())->mute) << "starts as the player left it";
  EXPECT_EQ(Label(), "SOUND OFF");
  TapSound();
  EXPECT_FALSE(output().Voice(Music())->mute);
  EXPECT_EQ(engine->settings().GetInt(SoundToggle::SOUND_MUTED), 0);
}

}  // namespace
}  // namespace game_test
