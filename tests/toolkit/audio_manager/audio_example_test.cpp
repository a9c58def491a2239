// The AudioExample scene as a person uses it: each button of the panel reaches the audio manager
// (heard here by the recording output), the mute buttons toggle, the slider sets the volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/services/audio_output.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "toolkit/audio_manager/audio_manager.h"
#include "toolkit/audio_manager/example/example_ui_manager.h"

namespace {

using platform::NullAudioOutput;
using namespace VantoraTools::AudioManager;

// Loads the AudioExample scene into a real engine and presses its own widgets, then judges the
// result by what the NullAudioOutput recorded. Load comes first, because Panel searches the active
// scene and Click goes through Panel. After a click, Last gives the newest request whatever its
// action, while IsPlaying and Voice ask about one voice by its id. The log capture runs beside
// this, so a warning raised during a click shows up in the counts.
class AudioExampleTest : public ::testing::Test {
 protected:
  AudioExampleTest() {
    platform::Log::SetEcho(false);
    platform::RegisterContentScenes(engine);
  }
  ~AudioExampleTest() override { platform::Log::SetEcho(true); }

  void Load() {
    ASSERT_NE(engine.scenes().LoadScene("AudioExample"), nullptr);
    // Runs the scene's first frame, so the two counts below cover its start-up as well as the
    // load.
    engine.Step(0.02f);
    ASSERT_EQ(log.Count(platform::LogType::Error), 0);
    ASSERT_EQ(log.Count(platform::LogType::Warning), 0);
  }
  // The object at `path` under the scene's canvas panel.
  platform::SceneObject* Panel(const std::string& path) {
    for (platform::SceneObject* root : engine.scenes().GetActiveScene()->GetRootGameObjects())
      if (root->name() == "Canvas")
        if (platform::Transform* found = root->transform().Find("Panel/" + path))
          return &found->gameObject();
    return nullptr;
  }
  void Click(const std::string& button) {
    platform::SceneObject* object = Panel(button);
    // ASSERT macros return from the enclosing function, which is why Load and Click must stay
    // void.
    ASSERT_NE(object, nullptr) << button;
    object->GetComponent<platform::Button>()->Press();
  }
  NullAudioOutput& output() { return dynamic_cast<NullAudioOutput&>(engine.audio()); }
  // Needs at least one recorded request, since back() on an empty list is undefined.
  const NullAudioOutput::Request& Last() { return output().requests().back(); }

  platform::Engine engine;
  platform::LogCapture log;
};

TEST_F(AudioExampleTest, EveryButtonReachesTheAudioManager) {
  Load();
  Click("PlayMusic1");
  EXPECT_EQ(Last().action, NullAudioOutput::Action::Play);
  EXPECT_EQ(Last().settings.clip, "sounds/music_1");
  EXPECT_TRUE(Last().settings.loop);
  // Copied by value because Last moves on with later requests, while the pause, mute and volume
  // checks need this voice to the end.
  const platform::VoiceId music1 = Last().voice;
  Click("PauseMusic1");
  EXPECT_FALSE(output().IsPlaying(music1));
  Click("ResumeMusic1");
  EXPECT_TRUE(output().IsPlaying(music1));
  Click("PlayMusic2");
  EXPECT_EQ(Last().settings.clip, "sounds/music_2");
  EXPECT_TRUE(output().IsPlaying(music1)) << "the music channel has two sources";

  Click("PowerUp");
  EXPECT_EQ(Last().settings.clip, "sounds/power_up");
  Click("Laser");
  EXPECT_EQ(Last().settings.clip, "sounds/laser");
  EXPECT_FLOAT_EQ(Last().settings.spatialBlend, 1.0f) << "on the speaker placed in the scene";
  EXPECT_EQ(log.Count(platform::LogType::Warning), 0) << "the laser uses its own source";

  Click("MuteMusic");
  EXPECT_TRUE(output().Voice(music1)->mute);
  Click("MuteMusic");
  EXPECT_FALSE(output().Voice(music1)->mute);
  Click("MuteSFX");
  EXPECT_TRUE(output().Voice(Last().voice)->mute);

  auto* slider = Panel("Volume")->GetComponent<platform::Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "starts at the manager's global volume";
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(engine.FindObjectOfType<AudioManager>()->globalVolume, 0.25f);
  // The music plays at 0.5 under a global volume of 1, so 0.25 brings it to 0.125.
  EXPECT_FLOAT_EQ(output().Voice(music1)->volume, 0.5f * 0.25f) << "the playing music re-levelled";
}

}  // namespace
