// Playing a sound on one source: clip choice, volume and pitch rules, and the manager's
// registration.
#include "toolkit/audio_manager/audio_object.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "toolkit/audio_manager/audio_manager.h"

namespace VantoraTools::AudioManager {
namespace {

// Compared with ==, which is reliable because a float holds 999 exactly. It must equal the default
// arguments of the Play methods here and in AudioManager.
constexpr float kOwnValue = 999;

// Searches the scenes for a manager that already exists, so the caller has to handle null. The
// engine check comes first because Current() is only asked for when there is an engine.
AudioManager* ExistingManager() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  return platform::Engine::Current().FindObjectOfType<AudioManager>();
}

}  // namespace

// The handle turns empty when the manager is destroyed, so the next call searches again. While
// there is no manager, each call repeats the search.
AudioManager* AudioObject::Manager() {
  if (!_manager) _manager = ExistingManager();
  return _manager.get();
}

void AudioObject::Awake() {
  platform::AudioSource* source = GetComponent<platform::AudioSource>();
  if (!source) source = gameObject().AddComponent<platform::AudioSource>();
  _audioSource = source;
}

void AudioObject::Start() {
  // A source with an authored sound takes that sound's channel and registers here, before its
  // first play.
  if (currentAudioData) Setup(currentAudioData->channel);
}

void AudioObject::Setup(Channels pChannel) {
  channel = pChannel;
  if (AudioManager* manager = ExistingManager()) manager->AddAudioObject(this);
}

void AudioObject::Play(AudioData* pAudioData, float pVolume, float pPitch) {
  // This must run before currentAudioData is assigned, as the test asks whether the source had no
  // sound until now. Once it has one, later plays leave its channel and registration alone.
  if (!currentAudioData && pAudioData && pAudioData->spatialBlend != 0) Setup(pAudioData->channel);
  currentAudioData = pAudioData;
  Play(pVolume, pPitch);
}

void AudioObject::Play(float pVolume, float pPitch) {
  platform::AudioSource* source = _audioSource.get();
  if (!currentAudioData) {
    platform::Log::Error("AudioObject on " + gameObject().name() +
                         ": no AudioData is attached to this source, it cannot play");
    return;
  }
  if (!source) return;
  AudioData& sound = *currentAudioData;
  // When the request is dropped here, the running clip keeps its present volume and pitch too; the
  // arguments are not applied to it.
  if (!canOverride && source->isPlaying() && source->playedClip() == sound.audioClip) return;
  // Assigned, not copied through a temporary: the source's text keeps its storage.
  const std::string* clip = &sound.audioClip;
  if (sound.multi) {
    switch (sound.shuffleMode) {
      case AudioData::ShuffleModes::Order:
        clip = &sound.GetAudioClipInOrder();
        break;
      case AudioData::ShuffleModes::Random:
        clip = &sound.GetRandomAudioClip();
        break;
      case AudioData::ShuffleModes::RandomWithoutRepetitions:
        clip = &sound.GetRandomAudioClipWithoutRepetition();
        break;
    }
  }
  source->clip = *clip;
  AudioManager* manager = Manager();
  // Without a manager the factor is 1, so a source also works in a scene that has none.
  const float global = manager ? manager->globalVolume : 1.0f;
  // The base is kept without the ratio and the global volume so that ChangeVolume can rebuild the
  // level later. With an own volume of 0.8, a ratio of 0.5 and a global volume of 0.5, the voice
  // gets 0.2; raising the global volume to 1 then gives 0.4.
  _baseVolume = pVolume == kOwnValue ? sound.volume : pVolume;
  source->SetVolume(_baseVolume * sound.volumeRatio * global);
  source->pitch = pPitch == kOwnValue ? sound.pitch : pPitch;
  source->playOnAwake = sound.playOnAwake;
  source->loop = sound.loop;
  source->spatialBlend = sound.spatialBlend;
  // Started last, once clip, level, pitch, loop and blend are all in place.
  source->Play();
}

void AudioObject::Pause() {
  if (platform::AudioSource* source = _audioSource.get()) source->Pause();
}

void AudioObject::Resume() {
  if (platform::AudioSource* source = _audioSource.get(); source && !source->isPlaying())
    source->UnPause();
}

void AudioObject::Stop() {
  if (platform::AudioSource* source = _audioSource.get(); source && source->isPlaying())
    source->Stop();
}

void AudioObject::ChangeVolume(float pVolume) {
  platform::AudioSource* source = _audioSource.get();
  if (!source || !source->isPlaying()) return;
  const float ratio = currentAudioData ? currentAudioData->volumeRatio : 1.0f;
  // Computed from the stored base, not from the voice's present level, so repeated changes do not
  // multiply up.
  source->SetVolume(_baseVolume * ratio * pVolume);
}

void AudioObject::Mute(bool pMute) {
  if (platform::AudioSource* source = _audioSource.get()) source->SetMute(pMute);
}

}  // namespace VantoraTools::AudioManager

THRONG_REFLECT(VantoraTools::AudioManager::AudioObject, "VantoraTools.AudioManager.AudioObject",
               platform::Behaviour) {
  using VantoraTools::AudioManager::AudioObject;
  type.Field("currentAudioData", &AudioObject::currentAudioData)
      .Field("canOverride", &AudioObject::canOverride)
      .Field("channel", &AudioObject::channel);
  type.Method("Setup", &AudioObject::Setup, {"pChannel"});
  type.Method("SetOverride", &AudioObject::SetOverride, {"pCanOverride"});
  type.Method("Pause", &AudioObject::Pause);
  type.Method("Resume", &AudioObject::Resume);
  type.Method("Stop", &AudioObject::Stop);
  type.Method("Mute", &AudioObject::Mute, {"pMute"});
}
