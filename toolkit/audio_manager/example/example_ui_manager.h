// Example panel of the audio manager (the AudioExample scene): a volume slider, mute toggles for
// the music and the sound effects, play, pause and resume for the two music tracks, a power-up
// sound from the pools and a laser replayed on a source placed in the scene. Each button's
// onClick names one of the operations below. For a game to copy; the game itself does not use it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/slider.h"
#include "toolkit/audio_manager/audio_object.h"

namespace VantoraTools::AudioManager::Example {

class ExampleUIManager : public platform::Behaviour {
 public:
  // Authored.
  platform::Handle<AudioObject> spatializedAudioObject;
  platform::Handle<platform::Slider> volumeSlider;

  void ToggleMuteMusic();
  void ToggleMuteSFX();
  void PlayMusic1();
  void PauseMusic1();
  void ResumeMusic1();
  void PlayMusic2();
  void PauseMusic2();
  void ResumeMusic2();
  void PlayPowerUp();
  void PlayLaser();
  // The slider's value as the global volume.
  void ChangeVolume(float pVolume);

  bool musicMuted() const { return _muteMusic; }
  bool sfxMuted() const { return _muteSFX; }

 protected:
  // Follows the slider, which starts at the manager's global volume.
  void Start() override;

 private:
  bool _muteMusic = false;
  bool _muteSFX = false;
};

}  // namespace VantoraTools::AudioManager::Example
