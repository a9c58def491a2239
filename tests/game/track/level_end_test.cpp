// The level end plays its effects on Activate, skipping effects that are gone.
#include "game/track/level_end.h"

#include <gtest/gtest.h>

#include "game/game_scene.h"
#include "platform/presentation/particle_system.h"

namespace game_test {
namespace {

using LevelEndTest = GameTest;

TEST_F(LevelEndTest, ActivatePlaysEveryConfettiAndSoundWave) {
  LevelEnd* end = engine->CreateObject("LevelEnd")->AddComponent<LevelEnd>();
  auto effect = [this](const char* name) {
    return engine->CreateObject(name)->AddComponent<platform::ParticleSystem>();
  };
  platform::ParticleSystem* left = effect("ConfettiLeft");
  platform::ParticleSystem* right = effect("ConfettiRight");
  platform::ParticleSystem* waves = effect("SoundWaves");
  platform::ParticleSystem* gone = effect("Gone");
  // The effect to be destroyed stands between the two others, so a loop that stopped at the first
  // missing entry would leave the right one silent and fail the test.
  end->confettiFXs = {left, gone, right};
  end->soundWavesFXs = {waves};
  // Destroying it after the list is filled leaves an entry whose object has gone, which is a
  // different case from an entry that was null from the start.
  engine->DestroyImmediate(&gone->gameObject());

  end->Activate();
  for (platform::ParticleSystem* fx : {left, right, waves}) {
    EXPECT_TRUE(fx->isPlaying()) << fx->gameObject().name();
    EXPECT_EQ(fx->playCount(), 1);
  }
  // Activate has no once-only guard: a second call plays the effects again, taking the count from
  // 1 to 2.
  end->Activate();
  EXPECT_EQ(left->playCount(), 2) << "once per completion";
}

TEST_F(LevelEndTest, ALevelEndWithoutEffectsDoesNothing) {
  LevelEnd* end = engine->CreateObject("LevelEnd")->AddComponent<LevelEnd>();
  end->Activate();
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

}  // namespace
}  // namespace game_test
