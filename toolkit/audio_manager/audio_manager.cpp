// Channels and their pools, lookups by asset, identifier and enumeration, and the per-sound,
// per-channel and global controls.
#include "toolkit/audio_manager/audio_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/services/audio_source.h"

namespace VantoraTools::AudioManager {
namespace {

// Only the first "{0}" is replaced and the inserted value is not searched again, so an identifier
// that itself contains "{0}" comes through as it is. A pattern without the marker is returned
// unchanged.
std::string Filled(std::string pattern, const std::string& value) {
  const size_t at = pattern.find("{0}");
  if (at != std::string::npos) pattern.replace(at, 3, value);
  return pattern;
}

// The names are indexed by the numeric value of AudioManager::Action, so their order must stay
// Pause, Resume, Stop as in that enumeration. A new action needs its name here too, or the index
// runs past the array.
const char* ActionName(int action) {
  static const char* names[] = {"Pause", "Resume", "Stop"};
  return names[action];
}

}  // namespace

// An enumeration missing from the type registry gives an empty string. The enum variants of play,
// pause, resume and stop take that as "no such sound" and skip the lookup.
std::string AudioManager::EnumValueName(std::type_index type, int64_t value) {
  const platform::EnumInfo* info = platform::TypeRegistry::Global().FindEnum(type);
  return info ? std::string(info->NameOf(value)) : std::string();
}

void AudioManager::Awake() {
  Singleton<AudioManager>::Awake();
  // A replaced or refused newcomer is on its way out; only the registered instance sets up.
  if (Instance() == this) Setup();
}

void AudioManager::Setup() {
  // The sounds are collected over all channels before any source is made, because the clip length
  // measured below has to cover every sound a source could be given. Null entries are dropped
  // here, which lets Find dereference the list without a check.
  for (const ChannelData& data : channelsData)
    for (AudioData* sound : data.audioDataList)
      if (sound) {
        sound->OnEnable();
        _allAudioData.push_back(sound);
      }
  // Every source keeps room for the longest clip name it may be given, so that a sound played
  // during play does not grow the source's texts.
  size_t longestClip = 0;
  // With clip names of 12, 40 and 25 characters, longestClip ends at 40 and every pooled voice
  // reserves that much, whichever channel it belongs to.
  for (const AudioData* sound : _allAudioData) {
    longestClip = std::max(longestClip, sound->audioClip.size());
    for (const std::string& clip : sound->audioClips)
      longestClip = std::max(longestClip, clip.size());
  }
  platform::Engine& engine = platform::Engine::Current();
  for (const ChannelData& data : channelsData) {
    const auto first = std::find_if(data.audioDataList.begin(), data.audioDataList.end(),
                                    [](const AudioData* sound) { return sound != nullptr; });
    // The channel value is read from a sound, so a list that is empty or holds only nulls cannot
    // supply one. The entry is skipped before any scene object is created and gets no record in
    // _channels.
    if (first == data.audioDataList.end()) {
      platform::Log::Warning("AudioManager: the channel " + data.name +
                             " has no AudioData, so no audio sources are made for it.");
      continue;
    }
    Channel record;
    record.channel = (*first)->channel;
    platform::SceneObject* holder = engine.CreateObject(data.name, gameObject().scene());
    holder->transform().SetParent(&transform(), false);
    // An authored 0 or negative size still gives one source, and 5000 gives 999.
    const int32_t count = std::clamp(data.maxAudioSources, 1, 999);
    // Counting starts at 1 because the number goes into the object's name: a channel called
    // "Music" of size 3 gets Music_1, Music_2 and Music_3 under the holder "Music".
    for (int32_t k = 1; k <= count; ++k) {
      platform::SceneObject* object =
          engine.CreateObject(data.name + "_" + std::to_string(k), gameObject().scene());
      object->transform().SetParent(&holder->transform(), false);
      auto* source = object->AddComponent<AudioObject>();
      if (auto* voice = object->GetComponent<platform::AudioSource>())
        voice->ReserveClip(longestClip);
      // Both values are set directly instead of through AudioObject::Setup, since the source is
      // put on the manager's list a few lines below. A later Setup on it adds no second entry,
      // because AddAudioObject looks for it first.
      source->canOverride = data.canOverride;
      source->channel = record.channel;
      // The source goes into two lists of handles: the channel's queue, which Play reorders and
      // prunes, and the flat list that StopAll, volume and mute walk.
      record.audioObjects.emplace_back(source);
      _allAudioObjects.emplace_back(source);
    }
    // Sounds are decoded now, not at their first play; a refused file is logged here, once.
    for (AudioData* sound : data.audioDataList) {
      if (!sound) continue;
      if (!sound->audioClip.empty()) engine.audio().Load(sound->audioClip);
      for (const std::string& clip : sound->audioClips) engine.audio().Load(clip);
    }
    _channels.push_back(std::move(record));
  }
}

// A linear search in authored order, channel by channel, so when two sounds answer to the same
// identifier the earlier one wins. Before Setup has run the list is empty and the result is null.
AudioData* AudioManager::Find(const std::string& pID) const {
  for (AudioData* sound : _allAudioData)
    if (sound->HasID(pID)) return sound;
  return nullptr;
}

// ----- Playing ---------------------------------------------------------------------------

void AudioManager::Play(AudioData* pAudioData, float pVolume, float pPitch) {
  if (!pAudioData) {
    platform::Log::Warning("(Play)  AudioData was not found.");
    return;
  }
  // The pool is chosen by the sound's own channel value, not by the authored list the sound came
  // from. If two records share a channel value, the first one serves every play.
  auto channel = std::find_if(_channels.begin(), _channels.end(),
                              [&](const Channel& c) { return c.channel == pAudioData->channel; });
  if (channel == _channels.end()) {
    platform::Log::Warning(Filled("(Play) {0} AudioData was not found.", pAudioData->ID()));
    return;
  }
  // The least recently used source takes the sound and goes to the back of the queue; sources
  // destroyed by someone else drop out.
  auto& queue = channel->audioObjects;
  // Pruning has to come before the rotation: it guarantees that the source picked below still
  // exists, and the empty check after it keeps begin() + 1 within the vector.
  std::erase_if(queue, [](const platform::Handle<AudioObject>& h) { return !h; });
  if (queue.empty()) return;
  // With the queue [A, B, C] the rotation gives [B, C, A] and A, now at the back, plays the sound.
  // The next call takes B, and A is cut only after B and C have had their turn.
  std::rotate(queue.begin(), queue.begin() + 1, queue.end());
  const platform::Handle<AudioObject> source = queue.back();
  source->Play(pAudioData, pVolume, pPitch);
  // The sound has already been started at this point; the warning does not hold it back.
  if (pAudioData->spatialBlend != 0)
    platform::Log::Warning(
        Filled("You are currently playing a spatialized audio ({0}) without using the method "
               "\"PlaySpatialized\" which can result in weird and unwanted audio behaviours.",
               pAudioData->ID()));
}

void AudioManager::Play(const std::string& pID, float pVolume, float pPitch) {
  AudioData* sound = Find(pID);
  if (!sound) {
    platform::Log::Warning(Filled("(Play) {0} AudioData ID was not found.", pID));
    return;
  }
  Play(sound, pVolume, pPitch);
}

// An unregistered enum value arrives with an empty name and its number as text. The value 7, for
// instance, is not looked up at all, and the warning shows "7".
void AudioManager::PlayEnum(const std::string& name, const std::string& text, float pVolume,
                            float pPitch) {
  AudioData* sound = name.empty() ? nullptr : Find(name);
  if (!sound) {
    platform::Log::Warning(
        Filled("(Play) {0} AudioData was not found or is not an audio enum value.", text));
    return;
  }
  Play(sound, pVolume, pPitch);
}

void AudioManager::PlaySpatialized(AudioData* pAudioData, AudioObject* pAudioObject, float pVolume,
                                   float pPitch) {
  // Unlike the pooled Play, a null sound or source is ignored here without a log line. The
  // overloads taking an identifier or an enum value report a missing sound themselves before they
  // get here.
  if (!pAudioData || !pAudioObject) return;
  pAudioObject->Play(pAudioData, pVolume, pPitch);
}

void AudioManager::PlaySpatialized(const std::string& pID, AudioObject* pAudioObject, float pVolume,
                                   float pPitch) {
  AudioData* sound = Find(pID);
  if (!sound) {
    platform::Log::Warning(Filled("(Play Spatialized) {0} AudioData ID was not found.", pID));
    return;
  }
  PlaySpatialized(sound, pAudioObject, pVolume, pPitch);
}

void AudioManager::PlaySpatializedEnum(const std::string& name, const std::string& text,
                                       AudioObject* pAudioObject, float pVolume, float pPitch) {
  AudioData* sound = name.empty() ? nullptr : Find(name);
  if (!sound) {
    platform::Log::Warning(Filled(
        "(Play Spatialized) {0} AudioData was not found or is not an audio enum value.", text));
    return;
  }
  PlaySpatialized(sound, pAudioObject, pVolume, pPitch);
}

// ----- Pause, resume, stop ---------------------------------------------------------------

void AudioManager::Act(Action action, AudioData* pAudioData) {
  // Pause, Resume and Stop, by asset, identifier or enum value, all end in this method; the verb
  // only serves the warning at the end.
  const char* verb = ActionName(static_cast<int>(action));
  if (pAudioData) {
    for (Channel& channel : _channels) {
      if (channel.channel != pAudioData->channel) continue;
      // The queue is walked from its head, so when several sources hold the same sound, the one
      // whose turn came longest ago is acted on. With the sound on A and C in [A, B, C], only A is
      // affected. Sources outside the pools are not searched.
      for (const platform::Handle<AudioObject>& handle : channel.audioObjects) {
        AudioObject* source = handle.get();
        // Only Play removes dead handles from the queue, so a destroyed source can still be met
        // here and must be stepped over.
        if (!source || source->currentAudioData != pAudioData) continue;
        switch (action) {
          case Action::Pause:
            source->Pause();
            break;
          case Action::Resume:
            source->Resume();
            break;
          case Action::Stop:
            source->Stop();
            break;
        }
        // Returning here limits the action to one source and skips the warning below.
        return;
      }
    }
  }
  // Reached with a null sound as well as with one that no pooled source holds. For a null sound
  // the marker is filled with an empty text, since there is no identifier to read.
  platform::Log::Warning(Filled(
      std::string("(") + verb + ") {0} AudioData was not found or was not currently playing.",
      pAudioData ? pAudioData->ID() : std::string()));
}

void AudioManager::ActOnId(Action action, const std::string& pID) {
  AudioData* sound = Find(pID);
  if (!sound) {
    platform::Log::Warning(Filled(std::string("(") + ActionName(static_cast<int>(action)) +
                                      ") {0} AudioData ID was not found.",
                                  pID));
    // Without this return Act would receive null and log a second warning for the same request.
    return;
  }
  Act(action, sound);
}

void AudioManager::ActOnEnum(Action action, const std::string& name, const std::string& text) {
  AudioData* sound = name.empty() ? nullptr : Find(name);
  if (!sound) {
    platform::Log::Warning(Filled(std::string("(") + ActionName(static_cast<int>(action)) +
                                      ") {0} AudioData was not found or is not an audio enum "
                                      "value.",
                                  text));
    return;
  }
  Act(action, sound);
}

void AudioManager::Pause(AudioData* pAudioData) {
  Act(Action::Pause, pAudioData);
}
void AudioManager::Pause(const std::string& pID) {
  ActOnId(Action::Pause, pID);
}
void AudioManager::Resume(AudioData* pAudioData) {
  Act(Action::Resume, pAudioData);
}
void AudioManager::Resume(const std::string& pID) {
  ActOnId(Action::Resume, pID);
}
void AudioManager::Stop(AudioData* pAudioData) {
  Act(Action::Stop, pAudioData);
}
void AudioManager::Stop(const std::string& pID) {
  ActOnId(Action::Stop, pID);
}

// Covers the pooled sources and those registered through AddAudioObject. Handles of destroyed
// sources stay in this list, hence the test on each one.
void AudioManager::StopAll() {
  for (const auto& source : _allAudioObjects)
    if (source) source->Stop();
}

// ----- Volume and mute -------------------------------------------------------------------

void AudioManager::ChangeVolume(float pVolume) {
  // The clamped value is stored as well as passed on: sources playing now are re-levelled by the
  // loop, and later plays read globalVolume themselves. A request of 1.5 becomes 1.
  globalVolume = std::clamp(pVolume, 0.0f, 1.0f);
  for (const auto& source : _allAudioObjects)
    if (source) source->ChangeVolume(globalVolume);
}

void AudioManager::Mute(Channels pChannel, bool pMute) {
  // The source's own channel decides, not that of the sound it holds, so the two must agree for a
  // channel mute to reach it.
  for (const auto& source : _allAudioObjects)
    if (source && source->channel == pChannel) source->Mute(pMute);
}

void AudioManager::MuteAllChannels(bool pMute) {
  for (const auto& source : _allAudioObjects)
    if (source) source->Mute(pMute);
}

void AudioManager::AddAudioObject(AudioObject* pAudioObject) {
  if (!pAudioObject) return;
  // Registered once, however often a source sets itself up again.
  for (const auto& known : _allAudioObjects)
    if (known.get() == pAudioObject) return;
  _allAudioObjects.emplace_back(pAudioObject);
}

}  // namespace VantoraTools::AudioManager

THRONG_REFLECT(VantoraTools::AudioManager::AudioManager::ChannelData,
               "VantoraTools.AudioManager.AudioManager+ChannelData") {
  using Data = VantoraTools::AudioManager::AudioManager::ChannelData;
  type.Field("name", &Data::name)
      .Field("maxAudioSources", &Data::maxAudioSources)
      .Field("canOverride", &Data::canOverride)
      .Field("audioDataList", &Data::audioDataList);
}

THRONG_REFLECT(VantoraTools::AudioManager::AudioManager, "VantoraTools.AudioManager.AudioManager",
               platform::Behaviour) {
  using VantoraTools::AudioManager::AudioManager;
  type.Field("globalVolume", &AudioManager::globalVolume)
      .Field("channelsData", &AudioManager::channelsData);
  // The cast picks the identifier overload, as the name Play alone is ambiguous. The two 999
  // values belong to the trailing parameters pVolume and pPitch and repeat the defaults in the
  // class, so they must change together with those and with kOwnValue in audio_object.cpp.
  type.Method(
      "Play",
      static_cast<void (AudioManager::*)(const std::string&, float, float)>(&AudioManager::Play),
      {"pID", "pVolume", "pPitch"}, {999, 999});
  type.Method("Pause",
              static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::Pause),
              {"pID"});
  type.Method("Resume",
              static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::Resume),
              {"pID"});
  type.Method("Stop", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::Stop),
              {"pID"});
  type.Method("StopAll", &AudioManager::StopAll);
  type.Method("ChangeVolume", &AudioManager::ChangeVolume, {"pVolume"});
  type.Method("MuteAllChannels", &AudioManager::MuteAllChannels, {"pMute"});
}
