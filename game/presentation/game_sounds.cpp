// Reaching the scene's audio manager without creating one.
#include "game/presentation/game_sounds.h"

#include "platform/engine/engine.h"
#include "toolkit/audio_manager/audio_manager.h"

namespace GameSounds {
namespace {

using VantoraTools::AudioManager::AudioManager;

AudioManager* SceneAudio() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  // Looked up on every call instead of being kept, so a scene change leaves no old pointer behind.
  return platform::Engine::Current().FindObjectOfType<AudioManager>();
}

}  // namespace

void Play(VantoraTools::AudioManager::SFX pSound) {
  // The enum type selects the overload: SFX here, Music in StartMusic.
  if (AudioManager* audio = SceneAudio()) audio->Play(pSound);
}

void StartMusic(VantoraTools::AudioManager::Music pMusic) {
  if (AudioManager* audio = SceneAudio()) audio->Play(pMusic);
}

}  // namespace GameSounds
