// The audio source's voice through the installed audio output (the current engine's).
#include "platform/services/audio_source.h"

#include <algorithm>
#include <memory>

#include "platform/base/installed.h"
#include "platform/reflection/type_registry.h"

namespace platform {
namespace {

// The engine installs the slot that owns its output rather than the output itself, since
// Engine::SetAudio may replace the output while the engine lives.
AudioOutput* Output() {
  // Looked up afresh on each call, so a replaced output gets the next request. Null when no slot
  // is installed or the slot is empty.
  const auto* slot = Installed<std::unique_ptr<AudioOutput>>::get();
  return slot ? slot->get() : nullptr;
}

}  // namespace

void AudioSource::SetVolume(float volume) {
  // The clamped value is stored even with no voice or output, and the next Play passes it on: 1.5
  // becomes 1.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioOutput* out = Output(); out && voice_ != 0) out->SetVolume(voice_, volume_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (AudioOutput* out = Output(); out && voice_ != 0) out->SetMute(voice_, mute_);
}

void AudioSource::Play() {
  AudioOutput* out = Output();
  if (!out) return;
  if (voice_ != 0) out->Stop(voice_);
  // Cleared before the early return below, so that a source that starts nothing does not hold on
  // to the id of the voice just stopped.
  voice_ = 0;
  // Set before the checks, so it names the clip asked for even when the source is disabled and no
  // voice starts.
  playedClip_ = clip;
  if (clip.empty() || !isActiveAndEnabled()) return;
  // Filling the kept member instead of a local lets the clip text be assigned into storage it
  // already has, which ReserveClip relies on.
  VoiceSettings& settings = settings_;
  settings.clip = clip;
  settings.volume = volume_;
  settings.pitch = pitch;
  settings.loop = loop;
  settings.mute = mute_;
  settings.spatialBlend = spatialBlend;
  voice_ = out->Play(settings);
}

void AudioSource::ReserveClip(size_t length) {
  clip.reserve(length);
  playedClip_.reserve(length);
  settings_.clip.reserve(length);
}

void AudioSource::Pause() {
  // The id is kept, unlike in Stop, so that UnPause can resume the same voice.
  if (AudioOutput* out = Output(); out && voice_ != 0) out->Pause(voice_);
}

void AudioSource::UnPause() {
  if (AudioOutput* out = Output(); out && voice_ != 0) out->Resume(voice_);
}

void AudioSource::Stop() {
  if (AudioOutput* out = Output(); out && voice_ != 0) out->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  const AudioOutput* out = Output();
  // A voice that ended by itself leaves its id in voice_, so the output has to be asked.
  return out && voice_ != 0 && out->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  // After OnDisable has already stopped the voice, voice_ is 0 and this does nothing more.
  Stop();
}

}  // namespace platform

THRONG_REFLECT(platform::AudioSource, "platform.AudioSource", platform::Behaviour) {
  using platform::AudioSource;
  // These are plain members: a change to the clip, loop, pitch or blend reaches the output only
  // with the next Play.
  type.Field("clip", &AudioSource::clip)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend);
  // Writes go through the setters, so that reflected changes are clamped and reach the current
  // voice as direct calls do.
  type.Property<float>(
      "volume", [](const AudioSource& s) { return s.volume(); },
      [](AudioSource& s, float v) { s.SetVolume(v); });
  type.Property<bool>(
      "mute", [](const AudioSource& s) { return s.mute(); },
      [](AudioSource& s, bool m) { s.SetMute(m); });
  type.Method("Play", &AudioSource::Play);
  type.Method("Pause", &AudioSource::Pause);
  type.Method("UnPause", &AudioSource::UnPause);
  type.Method("Stop", &AudioSource::Stop);
}
