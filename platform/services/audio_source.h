// AudioSource: a behaviour that plays one clip at a time through the engine's audio output,
// with its own volume, pitch, loop, mute and flat-to-3-D blend. The voice it starts belongs to
// it: a new Play, Stop, disabling or destroying the source ends it. Changes of volume and mute
// reach a voice that is playing. Main thread only.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/services/audio_output.h"

namespace platform {

class AudioSource : public Behaviour {
 public:
  // Authored.
  std::string clip;  // a clip name ("sounds/gate_gain"); empty plays nothing
  bool playOnAwake = false;
  bool loop = false;
  float pitch = 1.0f;
  float spatialBlend = 0.0f;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Starts the clip from its beginning, ending the voice that played before.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // True while the voice plays (a paused or finished one is not playing).
  bool isPlaying() const;
  // The clip of the voice started last, playing or not; empty before the first Play.
  const std::string& playedClip() const { return playedClip_; }
  // Room for clip names of up to `length` characters in the source's texts (the clip, the played
  // clip and the voice's), so that playing one of them allocates nothing.
  void ReserveClip(size_t length);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceId voice_ = 0;
  std::string playedClip_;
  VoiceSettings settings_;  // the last play's, kept so that its clip text keeps its storage
  float volume_ = 1.0f;
  bool mute_ = false;
};

}  // namespace platform
