// AudioObject: a behaviour that plays sounds on the AudioSource of its scene object (added when
// the object has none), for one channel. The manager's pools are made of them; a caller that
// places a sound in the scene plays it on its own AudioObject. Volumes given as 999 (and pitches)
// mean: the sound's own value. Main thread only.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/services/audio_source.h"
#include "toolkit/audio_manager/audio_data.h"

namespace VantoraTools::AudioManager {

class AudioManager;

class AudioObject : public platform::Behaviour {
 public:
  // Authored or set by the last Play: the sound this source plays. A shared asset.
  AudioData* currentAudioData = nullptr;
  bool canOverride = false;
  Channels channel = Channels::SFX;

  // Sets the channel and registers this source with the audio manager, when there is one.
  void Setup(Channels pChannel);
  void SetOverride(bool pCanOverride) { canOverride = pCanOverride; }

  // Makes pAudioData the current sound (setting up its channel first when this source had none
  // and the sound is placed in 3-D) and plays it.
  void Play(AudioData* pAudioData, float pVolume = 999, float pPitch = 999);
  // Plays the current sound: its clip (chosen from the set), volume, pitch, loop and blend.
  void Play(float pVolume = 999, float pPitch = 999);
  void Pause();
  void Resume();
  void Stop();
  // The new global volume: re-levels a voice that is playing.
  void ChangeVolume(float pVolume);
  void Mute(bool pMute);

  platform::AudioSource* audioSource() const { return _audioSource.get(); }
  float baseVolume() const { return _baseVolume; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  platform::Handle<platform::AudioSource> _audioSource;
  // The manager whose global volume applies, found once (a search of the scenes at every play
  // would cost a walk over every object).
  platform::Handle<AudioManager> _manager;
  AudioManager* Manager();
  float _baseVolume = 1.0f;
};

}  // namespace VantoraTools::AudioManager
