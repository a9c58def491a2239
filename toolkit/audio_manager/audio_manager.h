// AudioManager: plays sounds through channels, each a fixed pool of AudioObjects made when the
// manager is created, the least recently used source taking the next sound (so at most the
// pool's size of sounds play at once on a channel, and the oldest is cut). Sounds are reached by
// their asset, their identifier, or a value of the generated SFX and Music enumerations; volume,
// mute, pause, resume and stop act per sound, per channel or on everything. Lookups that find
// nothing log one warning and play nothing. A Singleton with the default settings.
// Volumes and pitches given as 999 mean: the sound's own value. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/object.h"
#include "toolkit/audio_manager/audio_data.h"
#include "toolkit/audio_manager/audio_object.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace VantoraTools::AudioManager {

class AudioManager : public Core::DesignPatterns::Singleton<AudioManager> {
 public:
  // One authored channel: its pool's size, whether a source may restart the clip it plays, and
  // its sounds (the first one's channel is the channel's).
  struct ChannelData {
    std::string name;
    int32_t maxAudioSources = 1;  // 1 to 100 when authored; clamped to [1, 999]
    bool canOverride = false;
    std::vector<AudioData*> audioDataList;
  };
  struct Channel {
    Channels channel = Channels::SFX;
    // Head: least recently used. A list turned in place (a queue's pops and pushes would take and
    // give back storage as it moves along).
    std::vector<platform::Handle<AudioObject>> audioObjects;
  };

  // Authored.
  float globalVolume = 0.0f;
  std::vector<ChannelData> channelsData;

  // --- Playing ---
  void Play(AudioData* pAudioData, float pVolume = 999, float pPitch = 999);
  void Play(const std::string& pID, float pVolume = 999, float pPitch = 999);
  template <class E>
  requires std::is_enum_v<E>
  void Play(E pAudioEnumValue, float pVolume = 999, float pPitch = 999) {
    PlayEnum(EnumName(pAudioEnumValue), EnumText(pAudioEnumValue), pVolume, pPitch);
  }
  // On the caller's own source, placed in the scene by the caller; no pool is used.
  void PlaySpatialized(AudioData* pAudioData, AudioObject* pAudioObject, float pVolume = 999,
                       float pPitch = 999);
  void PlaySpatialized(const std::string& pID, AudioObject* pAudioObject, float pVolume = 999,
                       float pPitch = 999);
  template <class E>
  requires std::is_enum_v<E>
  void PlaySpatialized(E pAudioEnumValue, AudioObject* pAudioObject, float pVolume = 999,
                       float pPitch = 999) {
    PlaySpatializedEnum(EnumName(pAudioEnumValue), EnumText(pAudioEnumValue), pAudioObject, pVolume,
                        pPitch);
  }

  // --- Pause, resume, stop: the first source of the sound's channel that holds the sound ---
  void Pause(AudioData* pAudioData);
  void Pause(const std::string& pID);
  template <class E>
  requires std::is_enum_v<E>
  void Pause(E pAudioEnumValue) {
    ActOnEnum(Action::Pause, EnumName(pAudioEnumValue), EnumText(pAudioEnumValue));
  }
  void Resume(AudioData* pAudioData);
  void Resume(const std::string& pID);
  template <class E>
  requires std::is_enum_v<E>
  void Resume(E pAudioEnumValue) {
    ActOnEnum(Action::Resume, EnumName(pAudioEnumValue), EnumText(pAudioEnumValue));
  }
  void Stop(AudioData* pAudioData);
  void Stop(const std::string& pID);
  template <class E>
  requires std::is_enum_v<E>
  void Stops(E pAudioEnumValue) {
    ActOnEnum(Action::Stop, EnumName(pAudioEnumValue), EnumText(pAudioEnumValue));
  }
  void StopAll();

  // --- Volume and mute ---
  // Sets the global volume (clamped to [0, 1]) and re-levels every source that is playing.
  void ChangeVolume(float pVolume);
  void Mute(Channels pChannel, bool pMute);
  void MuteAllChannels(bool pMute);

  // Registers a source for stop-all, volume and mute (not for pooled play).
  void AddAudioObject(AudioObject* pAudioObject);

  // --- Run-time state, read by tests and the inspector ---
  const std::vector<Channel>& channels() const { return _channels; }
  const std::vector<AudioData*>& allAudioData() const { return _allAudioData; }
  const std::vector<platform::Handle<AudioObject>>& allAudioObjects() const {
    return _allAudioObjects;
  }
  // The sound with this identifier among every channel's sounds, or null.
  AudioData* Find(const std::string& pID) const;

 protected:
  void Awake() override;

 private:
  enum class Action { Pause, Resume, Stop };

  // The value's name in its registered enumeration, "" when it has none; and the value as text
  // (its name, or its number).
  static std::string EnumValueName(std::type_index type, int64_t value);
  template <class E>
  static std::string EnumName(E value) {
    return EnumValueName(typeid(E), static_cast<int64_t>(value));
  }
  template <class E>
  static std::string EnumText(E value) {
    const std::string name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int64_t>(value)) : name;
  }

  void Setup();
  void PlayEnum(const std::string& name, const std::string& text, float pVolume, float pPitch);
  void PlaySpatializedEnum(const std::string& name, const std::string& text,
                           AudioObject* pAudioObject, float pVolume, float pPitch);
  void Act(Action action, AudioData* pAudioData);
  void ActOnId(Action action, const std::string& pID);
  void ActOnEnum(Action action, const std::string& name, const std::string& text);

  std::vector<Channel> _channels;
  std::vector<AudioData*> _allAudioData;
  std::vector<platform::Handle<AudioObject>> _allAudioObjects;
};

}  // namespace VantoraTools::AudioManager
